/*
 * Starts Qt with the platform chosen first, since QGuiApplication reads it when constructed.
 */
#include "engine/headless/HeadlessApp.h"

#include <QGuiApplication>

namespace engine {

void HeadlessApp::choosePlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

HeadlessApp::HeadlessApp(const std::string& programName)
    : name_(programName), argv_{name_.data(), nullptr} {
    choosePlatform();
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

// Defined here because unique_ptr needs the complete QGuiApplication to delete it.
HeadlessApp::~HeadlessApp() = default;

}  // namespace engine
