#pragma once

// The app headless against the development backend (RunningApp) with a provider signed in,
// its screenshots under the build's shots/workspace folder, and the backend's request log read
// back.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_support/RunningApp.h"

using DevServerArgs = std::vector<std::string>;

// A bare headless runtime for screens and popups tested without the app around them.
inline std::unique_ptr<engine::HeadlessRuntime> bareRuntime() {
    return std::make_unique<engine::HeadlessRuntime>(quillora::test::withPictures());
}

class Workspace : public quillora::test::RunningApp {
  protected:
    // Goes to the scene and gives the screen shown (nullptr when it is another).
    template <class View>
    View* open(const std::string& scene) {
        go(scene);
        return dynamic_cast<View*>(rt->composer().currentScene());
    }
    // The backend on a free port, the app against it, the demo provider signed in.
    bool startSignedIn(const DevServerArgs& args, const std::string& email = "guru@demo.quillora") {
        server = std::make_unique<quillora::test::DevServer>(args);
        startApp(server->baseUrl());
        return signIn(email);
    }
    std::unique_ptr<quillora::test::DevServer> server;
    void startApp(const std::string& address) {
        shotsFolder = "workspace";
        start(address);
    }
    std::string logPath() const { return (data / "requests.log").string(); }
    std::vector<std::string> serverArgs() const {
        std::filesystem::create_directories(data);
        return {"--log", logPath()};
    }
    // The logged requests whose path ends with this.
    std::vector<nlohmann::json> logged(const std::string& pathEnd) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(logPath());
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("path", "").ends_with(pathEnd)) found.push_back(j);
        }
        return found;
    }
    bool press(const std::string& title, int button) {
        const auto* a = engine::native::topAlert();
        if (!a || a->title != title) return false;
        engine::native::pressAlertButton(button);
        rt->settle();
        return true;
    }
};
