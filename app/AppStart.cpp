#include "app/AppStart.h"

#include <string>

#include "Services/ImageApi.h"
#include "Services/OrdersApi.h"
#include "Services/TokenSource.h"
#include "Services/UserApi.h"
#include "app/AppScenes.h"
#include "config.h"
#include "core/Consts.h"
#include "core/DataManager.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/ScreenMetrics.h"
#include "engine/access/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/keystore/Keystore.h"
#include "engine/launcher/Launcher.h"
#include "engine/native/MapView.h"
#include "engine/native/WebView.h"
#include "engine/net/Http.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Paths.h"
#include "models/AddressModel.h"
#include "modules/auth/AuthModule.h"
#include "modules/session/UserSession.h"
#include "modules/system/Routes.h"
#include "modules/system/SystemManager.h"
#include "ui/common/PictureNames.h"
#include "ui/common/SessionNotices.h"

using engine::log::line;

namespace {
std::unique_ptr<DataManager> theDataManager;
std::unique_ptr<SystemManager> theSystemManager;
}  // namespace

void applyEngineSettings(const engine::LaunchOptions& options) {
    const std::string dataDir =
        options.dataDir.empty() ? engine::storage::defaultDataRoot() : options.dataDir;
    for (const auto& problem : config::load(dataDir, options.settings)) line(problem);
    const config::Settings& s = config::settings();
    engine::MapView::setGeocodingAddress(s.geocodingAddress);
    engine::net::setTimeoutCapMs(static_cast<int>(s.requestTimeout * 1000));
    auto megabytes = [](double mb) { return static_cast<std::int64_t>(mb * 1024 * 1024); };
    engine::net::setLimits({.fileDeadlineMs = static_cast<int>(s.fileTransferSeconds * 1000),
                            .replyBytes = megabytes(s.replyLimitMb),
                            .fileBytes = megabytes(s.downloadLimitMb)});
    engine::MapView::setTileAddress(s.mapTiles, s.mapAttribution);
    engine::native::setBrowserSettings(
        {.enabled = s.webEngine, .flags = s.webEngineFlags, .rootFlags = s.webEngineRootFlags});
}

void startQuillora(engine::Runtime& rt, const engine::LaunchOptions& options,
                   const char* firstScene) {
    // 1-2. Constants are in place; directories, settings and the platform.
    const std::string dataDir =
        options.dataDir.empty() ? engine::storage::defaultDataRoot() : options.dataDir;
    if (!engine::storage::setDataRoot(dataDir)) line("Cannot use the data folder " + dataDir);
    engine::storage::setResourceDirectory(rt.resourceDir());
    applyEngineSettings(options);
    // The first request (the globals) then finds its connection open.
    engine::net::preconnect(config::settings().server);
    // Without a window there is no keychain service to ask.
    engine::keystore::configure({.forceFileFallback = options.headless});
    setDirectionsBaseAddress(config::settings().directionsAddress);
    DEBUG = reshapeDebugFlags(DEBUG);

    // 3. The API clients; the sign-in singleton reads the stored login at once, and the
    // request layer sends its token.
    setTokenSource(&AuthModule::tokenSource());
    AuthModule::getInstance();
    OrdersApi::init();
    UserApi::init();
    ImageApi::init();

    // 4. Data and system managers (the latter listens to app events from now on).
    theDataManager = std::make_unique<DataManager>();
    dataManager = theDataManager.get();
    theSystemManager = std::make_unique<SystemManager>(rt);
    systemManager = theSystemManager.get();

    // 5-6. Empty tables, then the save file and the shipped data files.
    login_obj = nlohmann::json::object();
    data_obj = nlohmann::json::object();
    systemManager->setDataManager(dataManager);
    dataManager->loadData();
    dataManager->loadExternalData(external_data);

    // 7. Screen facts and the empty globals record.
    refreshScreenMetrics();
    globals = nlohmann::json::object();

    // 9. The back key and the scene-stack rule.
    installBackKeyHandler(rt);

    // 10. The start banner.
    for (int i = 0; i < 16; ++i) line("");
    line(config::kAppName);
    for (int i = 0; i < 12; ++i) line("");
    line("Starting app.");

    // 11-12. The brand paint and the link routes.
    brandPaint = defaultBrandPaint();
    registerRoutes(*systemManager);

    // 13. The sign-in singleton is reachable. A call refused for a token the service no longer
    // accepts leads back to sign-in once the sign-in state has confirmed it. Each sign-in opens
    // the provider's own session (outbox, last-known answers, the watch on new orders); sign-out
    // closes it. Any answer from the server sends what waits.
    AuthModule::setSessionListener([](const UserModel* user) {
        if (!user) return session::UserSession::signedOut();
        session::UserSession::signedIn(*user);
        if (session::UserSession* s = session::UserSession::current()) ui::attachSessionNotices(*s);
    });
    API::setAnsweredListener(&session::UserSession::networkBack);
    AuthModule::getInstance();
    setTokenRefusedListener([] {
        AuthModule::getInstance().checkRefusedToken([] { gotoSceneAfterSessionEnd(kLoginScene); });
    });

    // 14. The first scene; screen readers call picture buttons by the table's names.
    engine::access::setPictureNames(ui::pictureNames());
    registerAppScenes(rt.composer());
    gotoScene(firstScene ? std::string(firstScene) : kStartupScene);
}

void stopQuillora() {
    setTokenRefusedListener(nullptr);
    API::setAnsweredListener(nullptr);
    AuthModule::setSessionListener(nullptr);
    session::UserSession::end();
    resetNavigation();
    setTokenSource(nullptr);
    engine::net::setTimeoutCapMs(0);
    engine::net::setLimits({});
    systemManager = nullptr;
    theSystemManager.reset();
    dataManager = nullptr;
    theDataManager.reset();
}
