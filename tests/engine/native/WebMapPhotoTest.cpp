/*
 * Exercises the web view, the map, address lookup and photo picking without a real network,
 * browser or camera. Replies come from a responder function, browser pages from a recording class
 * and photos from a replaceable picker; these are installed through setters outside the runtime
 * object, so a test that replaces one also takes it out again. Results arrive as later events: a
 * test acts, settles or advances the runtime, and then compares what its listeners recorded.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/MapView.h"
#include "engine/native/Photos.h"
#include "engine/native/WebView.h"
#include "engine/net/Http.h"

using namespace engine;

namespace {
// A tiny site: a page with a link and a form, the form's answer redirects to a thanks page.
net::Reply site(const net::Sent& s, std::vector<std::string>* posts) {
    if (s.url == "http://site.test/page")
        return {200,
                "<html><head><title>Folding 101</title></head><body><p>Fold towels in "
                "thirds.</p><a href=\"/next\">Next lesson</a><form method=\"post\" "
                "action=\"/done\"><input type=\"hidden\" name=\"assignment_id\" value=\"7\">"
                "<button>Mark as complete</button></form></body></html>",
                {}};
    if (s.url == "http://site.test/done" && s.method == "POST") {
        // Keeps the raw form body for the test. The button has no name, so the hidden input alone
        // makes up "assignment_id=7".
        posts->push_back(s.body);
        return {303, "", {{"Location", "/thanks"}}};
    }
    if (s.url == "http://site.test/thanks") return {200, "<title>Thanks</title>Done.", {}};
    // Status 0 goes with the error flag and its message: no HTTP answer came at all, unlike the
    // 404 below.
    if (s.url == "http://site.test/down") return {0, "", {}, true, "Connection refused"};
    return {404, "<title>Not found</title>", {}};
}
}  // namespace

TEST(WebView, LoadsFollowsLinksAndSubmitsForms) {
    HeadlessRuntime rt;
    std::vector<std::string> posts;
    net::setResponder([&posts](const net::Sent& s) { return site(s, &posts); });
    auto view = native::newWebView(400, 700, 800, 1000);
    rt.stage()->insert(view);
    std::vector<std::string> events;
    view->addUrlListener([&](const UrlEvent& e) {
        // The code is added only when it is not zero, so successful events end with their address.
        events.push_back(e.type + " " + e.url +
                         (e.errorCode ? " " + std::to_string(e.errorCode) : ""));
    });
    view->request("http://site.test/page");
    rt.settle();
    EXPECT_EQ(view->title(), "Folding 101");
    EXPECT_NE(view->pageText().find("Fold towels in thirds."), std::string::npos);
    // The link and the form each become one action, in page order, and the relative "/next" comes
    // out as a full address.
    ASSERT_EQ(view->actions().size(), 2u);
    EXPECT_EQ(view->actions()[0].label, "Next lesson");
    EXPECT_EQ(view->actions()[0].url, "http://site.test/next");
    EXPECT_EQ(view->actions()[1].label, "Mark as complete");
    EXPECT_EQ(view->actions()[1].method, "POST");
    // Performing the form posts it and follows the redirect. In the events, "started" therefore
    // names /done while "loaded" names /thanks.
    view->perform(view->actions()[1]);
    rt.settle();
    EXPECT_EQ(posts, (std::vector<std::string>{"assignment_id=7"}));
    EXPECT_EQ(view->title(), "Thanks");
    // One step back lands on the first page, so the redirecting /done left no history entry of its
    // own.
    EXPECT_TRUE(view->back());
    rt.settle();
    EXPECT_EQ(view->title(), "Folding 101");
    // The three failures differ in their events: a 404 gives "started" and then an error with the
    // HTTP status, a dead connection gives "started" and -1, and a refused scheme gives -1 with no
    // "started" at all.
    view->request("http://site.test/missing");
    rt.settle();
    view->request("http://site.test/down");
    rt.settle();
    view->request("file:///etc/passwd");
    rt.settle();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "started http://site.test/page", "loaded http://site.test/page",
                          "started http://site.test/done", "loaded http://site.test/thanks",
                          "started http://site.test/page", "loaded http://site.test/page",
                          "started http://site.test/missing", "error http://site.test/missing 404",
                          "started http://site.test/down", "error http://site.test/down -1",
                          "error file:///etc/passwd -1"}));
    // The responder refers to the local posts, so it is taken out before that vector goes.
    net::setResponder(nullptr);
}

namespace {
// A browser engine's page that records what the view asks of it.
struct RecordingPage : WebPage {
    // Borrowed from the fixture, not owned, so entries stay readable by the test whatever happens
    // to the page.
    std::vector<std::string>* asked;
    explicit RecordingPage(std::vector<std::string>* log) : asked(log) {}
    void load(const std::string& url) override { asked->push_back("load " + url); }
    void loadHtml(const std::string& html, const std::string& base) override {
        // Logs only the base address and whether Leaflet is mentioned, so the tests do not depend
        // on the full text of the map's page.
        asked->push_back("html " + base +
                         (html.find("leaflet.js") != std::string::npos ? " leaflet" : ""));
    }
    void reload() override { asked->push_back("reload"); }
    bool back() override {
        asked->push_back("back");
        // Claims that a step back was made, the same answer the view's own back() is expected to
        // give.
        return true;
    }
    void runScript(const std::string& script) override { asked->push_back("script " + script); }
};

// Installs the page maker before the test body runs, so that views made there get a recording
// page. The maker captures this fixture, which is why the destructor takes it out again.
struct WithBrowserEngine : ::testing::Test {
    HeadlessRuntime rt;
    std::vector<std::string> asked;
    WithBrowserEngine() {
        native::setWebPageMaker(
            [this](WebView&) { return std::make_unique<RecordingPage>(&asked); });
    }
    ~WithBrowserEngine() override { native::setWebPageMaker(nullptr); }
};
}  // namespace

TEST_F(WithBrowserEngine, TheViewHandsLoadsToThePageAndReportsItsEventsLater) {
    auto view = native::newWebView(400, 700, 800, 1000);
    rt.stage()->insert(view);
    ASSERT_NE(view->page(), nullptr);
    std::vector<std::string> events;
    view->addUrlListener([&](const UrlEvent& e) {
        events.push_back(e.type + " " + e.url +
                         (e.errorCode ? " " + std::to_string(e.errorCode) : "") +
                         (e.errorMessage.empty() ? "" : " " + e.errorMessage));
    });
    view->request("http://site.test/page");
    // The view turns this address down itself: it never shows up in asked, and the listener gets
    // an error instead.
    view->request("javascript:alert(1)");
    view->reload();
    EXPECT_TRUE(view->back());
    EXPECT_EQ(asked, (std::vector<std::string>{"load http://site.test/page", "reload", "back"}));
    // The view counts as loading from the request on, before the page has said anything.
    EXPECT_TRUE(view->isLoading());
    // From here the test plays the browser engine and calls the report methods a real page would
    // call.
    view->pageStarted("http://site.test/page");
    // A change of address alone adds no entry to the events.
    view->pageShowsAddress("http://site.test/page#top");
    view->pageLoaded("http://site.test/page#top", "Folding 101");
    // Neither link produces a UrlEvent; what becomes of them shows in openedURLs.
    view->pageOpensLink("tel:+15550100");
    view->pageOpensLink("intent://settings");
    view->pageFailed("http://site.test/missing", 404, "The server answered 404");
    EXPECT_TRUE(events.empty());  // reports arrive as later events
    rt.settle();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "error javascript:alert(1) -1 Only http and https pages can be shown",
                          "started http://site.test/page", "loaded http://site.test/page#top",
                          "error http://site.test/missing 404 The server answered 404"}));
    // The failure that came last does not replace the address or title of the page that did load,
    // but it does leave the view not loading.
    EXPECT_EQ(view->url(), "http://site.test/page#top");
    EXPECT_EQ(view->title(), "Folding 101");
    EXPECT_FALSE(view->isLoading());
    // The dialler gets the number; a scheme the system does not open goes nowhere.
    EXPECT_EQ(rt.openedURLs(), (std::vector<std::string>{"tel:+15550100"}));
    // A view removed before its reports arrive hears none of them.
    view->pageLoaded("http://site.test/late", "Late");
    view->removeSelf();
    rt.settle();
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(WithBrowserEngine, ALiveMapSendsItsStateOnceThePageIsReadyAndFollowsThePage) {
    QTemporaryDir tmp;  // this program's own: others run beside it
    const std::string leaflet = tmp.path().toStdString() + "/leaflet";
    QDir().mkpath(QString::fromStdString(leaflet));
    // Empty files are enough for the map to go live, since the recording page never runs the
    // script.
    for (const char* f : {"/leaflet.js", "/leaflet.css"}) {
        QFile file(QString::fromStdString(leaflet + f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Set on the class rather than on a map, and before the map is made, which is when the choice
    // between live map and placeholder is tested.
    MapView::setLeafletFolder(leaflet);
    MapView::setTileAddress("http://tiles.test/{z}/{x}/{y}.png", "Test tiles");
    log::startCapture();
    auto map = native::newMapView(400, 400, 700, 400);
    rt.stage()->insert(map);
    ASSERT_TRUE(map->isLive());
    ASSERT_EQ(asked.size(), 1u);
    // The base address is the folder with a closing slash, so that relative names in the page
    // resolve to files inside it.
    EXPECT_EQ(asked[0], "html file://" +
                            QDir(QString::fromStdString(leaflet)).absolutePath().toStdString() +
                            "/ leaflet");
    // Until the page has loaded, the state is only kept.
    map->setRegion(39.8017, -89.6437, 0.01, 0.01);
    // The title holds quotes and a closing script tag on purpose: the quotes must arrive escaped,
    // or they would end the string in the script that carries them.
    map->addMarker({39.8017, -89.6437, "Pickup \"Jane\" </script>", "9-11 am"});
    EXPECT_EQ(asked.size(), 1u);
    // The web view is reached as the map's second child. The count is checked first to keep index
    // 1 in range, and the cast gives null for a child of another kind.
    auto* web = map->numChildren() > 1 ? dynamic_cast<WebView*>(map->children()[1].get()) : nullptr;
    ASSERT_NE(web, nullptr);
    // The page's readiness releases what was kept: first the region, then the markers, making
    // three entries in asked.
    web->pageLoaded("file:///leaflet/", "");
    rt.settle();
    ASSERT_EQ(asked.size(), 3u);
    // The centre is written with five decimals, so -89.6437 becomes -89.64370, while the spans
    // keep their short form.
    EXPECT_EQ(asked[1], "script quilloraMap.region(39.80170,-89.64370,0.01,0.01)");
    // The marker is sent as JSON with its keys in alphabetical order, not in the order of the
    // fields given to addMarker.
    EXPECT_EQ(asked[2],
              "script quilloraMap.markers([{\"lat\":39.8017,\"lon\":-89.6437,\"subtitle\":\"9-11 "
              "am\",\"title\":\"Pickup \\\"Jane\\\" </script>\"}])");
    // The user pans: the page says where the map is now.
    web->pageSays(
        R"({"kind":"moved","lat":39.81,"lon":-89.62,"zoom":15,"latSpan":0.02,"lonSpan":0.03,"markers":[]})");
    // Text that does not parse is ignored: the values checked below are still those of the "moved"
    // message.
    web->pageSays("not json");
    rt.settle();
    EXPECT_DOUBLE_EQ(map->centerLatitude(), 39.81);
    EXPECT_DOUBLE_EQ(map->longitudeSpan(), 0.03);
    // With the page ready, a change goes out during the call, so asked is checked without settling
    // first.
    map->setCenter(39.7, -89.6);
    EXPECT_EQ(asked.back(), "script quilloraMap.center(39.70000,-89.60000)");
    // A "shown" message ends up in the log, with coordinates in five decimals. The capture was
    // started before the map was made.
    web->pageSays(
        R"({"kind":"shown","lat":39.7,"lon":-89.6,"zoom":15.5,"latSpan":0.02,"lonSpan":0.03,"markers":[[39.8017,-89.6437]]})");
    rt.settle();
    EXPECT_TRUE(log::capturedContains(
        "Map view: centre 39.70000,-89.60000 zoom 15.5, markers 39.80170,-89.64370"));
    log::stopCapture();
    // Without Leaflet the map is the drawn placeholder.
    MapView::setLeafletFolder(leaflet + "/missing");
    // The earlier map went live from the full folder; this one is made after the folder was
    // changed to one that does not exist.
    auto placeholder = native::newMapView(400, 400, 700, 400);
    EXPECT_FALSE(placeholder->isLive());
    // The setting outlasts this test, so it must not keep pointing into the temporary directory,
    // which is deleted at the end.
    MapView::setLeafletFolder("/usr/share/javascript/leaflet");
}

TEST(MapView, GeocodesThroughTheLookupAddress) {
    HeadlessRuntime rt;
    std::string asked;
    net::setResponder([&asked](const net::Sent& s) -> net::Reply {
        asked = s.url;
        // Matches the encoded space, so an address sent without encoding would get the 404
        // instead.
        if (s.url.find("12%20Main%20St") != std::string::npos)
            return {200, R"({"latitude": 39.78, "longitude": -89.65})", {}};
        return {404, R"({"error": "Unknown address"})", {}};
    });
    // Only the base is set here; the lookup adds "?address=" and the encoded text, as the expected
    // URL below shows.
    MapView::setGeocodingAddress("http://geo.test/geo/lookup");
    auto map = native::newMapView(400, 400, 700, 400);
    rt.stage()->insert(map);
    double lat = 0, lon = 0;
    std::string failure;
    map->getAddressLocation(
        "12 Main St", [&](double a, double b) { lat = a, lon = b; },
        [&](const std::string& m) { failure = m; });
    EXPECT_EQ(lat, 0);  // answers are later events
    rt.settle();
    EXPECT_DOUBLE_EQ(lat, 39.78);
    EXPECT_DOUBLE_EQ(lon, -89.65);
    EXPECT_EQ(asked, "http://geo.test/geo/lookup?address=12%20Main%20St");
    // The success callback may be null, at least for a lookup that fails. The failure text is the
    // "error" value of the server's JSON, not the status number.
    map->getAddressLocation("Nowhere & Co", nullptr, [&](const std::string& m) { failure = m; });
    rt.settle();
    EXPECT_EQ(failure, "Unknown address");
    map->setRegion(lat, lon, 0.01, 0.01);
    map->addMarker({lat, lon, "Pickup"});
    EXPECT_EQ(map->markers().size(), 1u);
    // The responder writes to the local asked, so it goes before the test ends, and the lookup
    // address is cleared for later tests.
    net::setResponder(nullptr);
    MapView::setGeocodingAddress("");
}

TEST(Photos, CancelChangesNothingAndAPickIsCopied) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;  // this program's own: others run beside it
    const std::string dir = tmp.path().toStdString() + "/photos";
    const std::string source = tmp.path().toStdString() + "/chosen.png";
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(source));
    std::vector<std::string> results;
    auto record = [&](const native::PhotoResult& r) {
        // Only the part after the last slash is kept, so ".../photos/note.png" reads "picked
        // note.png" whatever the temporary directory is called.
        results.push_back(r.completed ? "picked " + r.path.substr(r.path.rfind('/') + 1)
                                      : "cancelled");
    };
    // An empty path from the picker means that the user cancelled.
    native::setPhotoPicker([](const std::string&) { return std::string(); });
    native::pickPhoto("camera", dir, "note.jpg", record);
    // The picker is replaced before the loop advances, yet the first pick still ends as cancelled:
    // the picker is asked during pickPhoto and only the result comes later.
    native::setPhotoPicker([source](const std::string&) { return source; });
    native::pickPhoto("library", dir, "note.png", record);
    // A name that climbs out of the directory is reported like a cancel, although the picker did
    // return a file.
    native::pickPhoto("library", dir, "../escape.png", record);
    rt.advance(0);
    EXPECT_EQ(results, (std::vector<std::string>{"cancelled", "picked note.png", "cancelled"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "/note.jpg")));
    // With no picker set, the headless runtime supplies its own pictures, which the next test
    // relies on.
    native::setPhotoPicker(nullptr);

    auto card = display::newRoundedRect(200, 100, 10);
    card->setPosition(300, 300);
    // Colour parts run from 0 to 1, so this is red 0 and blue 255 in the saved picture. JPEG is
    // lossy, hence the limits below instead of exact values.
    card->setFillColor(0, 0.5, 1);
    rt.stage()->insert(card);
    const std::string jpeg = dir + "/card.jpg";
    ASSERT_TRUE(native::saveAsJpeg(*card, jpeg));
    QImage saved(QString::fromStdString(jpeg));
    // The picture is in device pixels: at a scale of 2 the width would be 400, and 398 to 402
    // would pass.
    EXPECT_NEAR(saved.width(), 200 * rt.device().scale, 2);
    // The middle is well away from the rounded corners, where the background could show.
    const QColor middle = saved.pixelColor(saved.width() / 2, saved.height() / 2);
    EXPECT_LT(middle.red(), 40);
    EXPECT_GT(middle.blue(), 200);
}

TEST(Photos, TheHeadlessLibraryAndCameraGiveAFreshPictureEachTime) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;  // this program's own: others run beside it
    const std::string dir = tmp.path().toStdString() + "/headless-photos";
    std::vector<std::string> paths;
    auto record = [&](const native::PhotoResult& r) {
        // Cancelled picks are left out, so the count of three below also proves that every pick
        // completed.
        if (r.completed) paths.push_back(r.path);
    };
    native::pickPhoto("library", dir, "a.jpg", record);
    native::pickPhoto("library", dir, "b.jpg", record);
    native::pickPhoto("camera", dir, "c.jpg", record);
    rt.advance(0);
    ASSERT_EQ(paths.size(), 3u);
    std::vector<QByteArray> bytes;
    for (const std::string& p : paths) {
        QFile f(QString::fromStdString(p));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p;
        bytes.push_back(f.readAll());
        // Decoding the file shows that it is a real picture, not merely some bytes that differ.
        EXPECT_FALSE(QImage(QString::fromStdString(p)).isNull()) << p;
    }
    // Whole files are compared between neighbours: two picks from the library, then library
    // against camera.
    EXPECT_NE(bytes[0], bytes[1]);
    EXPECT_NE(bytes[1], bytes[2]);
}
