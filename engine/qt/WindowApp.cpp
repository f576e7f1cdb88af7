/*
 * Builds the QApplication over member arguments, because Qt keeps referring to them while it
 * lives.
 */
#include "engine/qt/WindowApp.h"

#include <QApplication>

namespace engine {

WindowApp::WindowApp(const std::string& programName)
    : name_(programName), argv_{name_.data(), nullptr} {
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

WindowApp::~WindowApp() = default;

}  // namespace engine
