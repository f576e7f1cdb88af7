#include "app/AppStart.h"

#include <string>

#include "Services/ImageApi.h"
#include "Services/OrdersApi.h"
#include "Services/TokenSource.h"
#include "Services/UserApi.h"
#include "app/AppScenes.h"
#include "app/HighContrast.h"
#include "app/ScriptCommands.h"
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
#include "ui/common/Palette.h"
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

namespace {

// Where files live and what the settings say, before anything reads either; the engine's
// facilities that start slow (the service's connection, the keystore) are set going now.
void placeFilesAndSettings(engine::Runtime& rt, const engine::LaunchOptions& options) {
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
}

// The service clients, and the sign-in state that holds the stored login: the request layer
// sends its token, and a call the service refuses for that token leads back to sign-in once
// the sign-in state has confirmed the refusal.
void makeServices() {
    setTokenSource(&AuthModule::tokenSource());
    // Each sign-in opens the provider's own session (outbox, last-known answers, the watch on
    // new orders); sign-out closes it. Any answer from the server sends what waits.
    AuthModule::setSessionListener([](const UserModel* user) {
        if (!user) return session::UserSession::signedOut();
        session::UserSession::signedIn(*user);
        if (session::UserSession* s = session::UserSession::current()) ui::attachSessionNotices(*s);
    });
    API::setAnsweredListener(&session::UserSession::networkBack);
    AuthModule::getInstance();
    OrdersApi::init();
    UserApi::init();
    ImageApi::init();
    setTokenRefusedListener([] {
        AuthModule::getInstance().checkRefusedToken([] { gotoSceneAfterSessionEnd(kLoginScene); });
    });
}

// What the last run saved and the shipped data files, in the app-wide tables the screens read;
// the system manager saves them again when the app goes to the background or leaves.
void loadLocalData(engine::Runtime& rt) {
    theDataManager = std::make_unique<DataManager>();
    dataManager = theDataManager.get();
    theSystemManager = std::make_unique<SystemManager>(rt);
    systemManager = theSystemManager.get();
    login_obj = nlohmann::json::object();
    data_obj = nlohmann::json::object();
    systemManager->setDataManager(dataManager);
    dataManager->loadData();
    dataManager->loadExternalData(external_data);
    // The start-up screen fills the globals from the service.
    globals = nlohmann::json::object();
}

// How the provider moves about: the back key and its scene-stack rule, and the links the app
// may be opened with.
void installNavigation(engine::Runtime& rt) {
    installBackKeyHandler(rt);
    registerRoutes(*systemManager);
}

// The app's colours: the high-contrast palette when the setting or the desktop asks for it.
// Every screen is built after this.
void choosePalette(engine::Runtime& rt) {
    const ContrastChoice choice =
        chooseContrast(config::settings().highContrast, [&rt] { return rt.desktopContrast(); });
    line(choice.line);
    ui::usePalette(choice.high ? ui::highContrastPalette() : ui::Palette{});
}

// A banner that makes each start easy to find in a long log.
void announceStart() {
    for (int i = 0; i < 16; ++i) line("");
    line(config::kAppName);
    for (int i = 0; i < 12; ++i) line("");
    line("Starting app.");
}

}  // namespace

void startQuillora(engine::Runtime& rt, const engine::LaunchOptions& options,
                   const char* firstScene) {
    placeFilesAndSettings(rt, options);
    makeServices();
    loadLocalData(rt);
    // Layout reads the screen's size from here on.
    refreshScreenMetrics();
    installNavigation(rt);
    announceStart();
    choosePalette(rt);
    // Scripts may sign in in one line.
    addAppScriptCommands();
    // Screen readers call picture buttons by the table's names.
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
    // The next start chooses its palette again.
    ui::usePalette(ui::Palette{});
    engine::net::setTimeoutCapMs(0);
    engine::net::setLimits({});
    systemManager = nullptr;
    theSystemManager.reset();
    dataManager = nullptr;
    theDataManager.reset();
}
