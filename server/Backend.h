#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/Api.h"
#include "server/Database.h"
#include "server/Faults.h"
#include "server/LoginThrottle.h"
#include "server/Options.h"
#include "server/RequestLog.h"

namespace qserver {

// The development backend: one SQLite database that readers share side by side and writers
// take turns on, every v1 call in one transaction, pages and files for the app's web views and
// images.
class Backend {
  public:
    explicit Backend(Options options);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Opens (and seeds) the database and binds the port; false with the reason on failure.
    bool start(std::string& error);
    int port() const { return port_; }
    const std::string& baseUrl() const { return baseUrl_; }
    // Serves until stop().
    bool run();
    void stop();
    // Removes the temporary database now (the process ends without destructors).
    void discardTemporaryData() { db_.discardTemporaryFile(); }

  private:
    struct Auth {
        std::optional<User> user;
        std::string state = "none";  // none, valid or invalid
    };

    // The body as read (the library's own form reader stops at 8 KB), and for multipart
    // uploads the first file.
    struct Body {
        std::string bytes;
        bool tooLarge = false;
        std::optional<httplib::MultipartFormData> file;
    };

    void handle(const httplib::Request& req, const Body& body, httplib::Response& res);
    int handleApi(const httplib::Request& req, const Body& body, httplib::Response& res,
                  const Fields& form, const Fields& query, Auth& auth);
    int handlePage(const httplib::Request& req, httplib::Response& res, const Fields& form,
                   const Fields& query, Auth& auth);
    Auth authenticate(const httplib::Request& req);

    // Pages and files (BackendPages.cpp).
    int globals(httplib::Response& res);
    int legacyUpdateUser(const Fields& query, const Auth& auth, httplib::Response& res);
    int siteLogo(int64_t siteId, httplib::Response& res);
    int uploadedFile(int64_t imageId, const std::string& signature, httplib::Response& res);
    int tutorialPage(int64_t assignmentId, const std::string& signature, const Fields& query,
                     httplib::Response& res);
    int completeTutorial(int64_t assignmentId, const std::string& signature, const Fields& form,
                         httplib::Response& res);
    int liveChat(httplib::Response& res);
    // GET /control/faults shows the fault plan, POST with faults=LIST replaces it
    // (only with --control, only from loopback).
    int controlFaults(const httplib::Request& req, const Fields& form, httplib::Response& res);
    int directions(const Fields& query, httplib::Response& res);
    int plainPage(const std::string& slug, httplib::Response& res);
    int geoLookup(const Fields& query, httplib::Response& res);
    int mapTile(int z, int64_t x, int64_t y, httplib::Response& res);

    Options options_;
    Database db_;
    std::unique_ptr<Context> ctx_;
    Routes routes_;
    RequestLog log_;
    std::unique_ptr<FaultInjector> faults_;
    LoginThrottle throttle_;
    std::unique_ptr<httplib::Server> http_;
    std::mutex logoMutex_;
    std::map<int64_t, std::string> logoCache_;
    int port_ = 0;
    std::string baseUrl_;
};

}  // namespace qserver
