/*
 * Starts Qt on the offscreen platform unless the environment names one; the variable must be set
 * before QGuiApplication is constructed, which reads it.
 */
#include "engine/headless/HeadlessApp.h"

#include <QGuiApplication>

namespace engine {

HeadlessApp::HeadlessApp(const std::string& programName)
    : name_(programName), argv_{name_.data(), nullptr} {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

HeadlessApp::~HeadlessApp() = default;

}  // namespace engine
