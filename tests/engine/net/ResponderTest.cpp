/*
 * Exercises the net functions against an in-process responder, so that no network takes part. The
 * fixture makes an EventLoop on a virtual clock the current loop and installs a responder that
 * logs what was sent in seen and shapes its reply by the URL, while the listener record collects
 * the events that come back. The transfer tests start a request, move the clock with loop.advance,
 * then compare seen, events and the in-flight count. What is expected before an advance is the
 * waiting state, what is expected after it the outcome.
 */
#include "engine/net/Http.h"

#include "engine/core/Engine.h"
#include "engine/loop/EventLoop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using net::Event;
using net::Phase;

namespace {

// The in-process responder on a virtual clock, as the headless runtime's unit tests use it.
class Responder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Requests belong to the loop that is current when they are made, so the loop is set
        // before a test can make one.
        setCurrentLoop(&loop);
        net::setResponder([this](const net::Sent& s) {
            seen.push_back(s);
            net::Reply r;
            // Echoing method and URL lets a test tell which request a reply belongs to. Words in
            // the URL steer the rest: "offline" fails, "slow" takes 500 ms, and a URL with neither
            // is answered without delay.
            r.body = "reply to " + s.method + " " + s.url;
            if (s.url.find("offline") != std::string::npos) r.networkError = true;
            if (s.url.find("slow") != std::string::npos) r.delayMs = 500;
            return r;
        });
    }
    void TearDown() override {
        // Requests are cancelled while the responder and the loop still exist. Responder and
        // listener both capture this fixture, and the current loop is one of its members, so
        // nothing global may keep pointing at them once it is gone.
        net::cancelAll();
        net::setResponder({});
        setCurrentLoop(nullptr);
    }

    EventLoop loop{true};
    std::vector<net::Sent> seen;
    std::vector<Event> events;
    net::Listener record = [this](const Event& e) { events.push_back(e); };
};

}  // namespace

TEST_F(Responder, AnswersAsALaterEventWithoutTheNetwork) {
    net::Request r;
    r.method = "POST";
    r.url = "http://api.test/api/v1/orders/view";
    r.headers = {{"Authorization", "Bearer x"}};
    r.body = "order_id=3";
    net::request(r, record);
    // Even the responder has not been called yet: request() returns first, though the request
    // already counts as in flight.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net::inFlightCount(), 1u);
    // Advancing by zero runs what is due now, which is enough for a reply without delay.
    loop.advance(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, net::Sent::Kind::Request);
    EXPECT_EQ(seen[0].body, "order_id=3");
    EXPECT_EQ(seen[0].headers.at("Authorization"), "Bearer x");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].isError);
    EXPECT_EQ(events[0].status, 200);
    EXPECT_EQ(events[0].response, "reply to POST http://api.test/api/v1/orders/view");
    EXPECT_EQ(net::inFlightCount(), 0u);
}

TEST_F(Responder, DelayedReplyKeepsTheRequestInFlightAndCanBeCancelled) {
    net::Request r;
    r.url = "http://api.test/slow";
    net::request(r, record);
    const net::RequestId second = net::request(r, record);
    // One millisecond short of the 500 ms delay, so both requests are still open. After the second
    // is cancelled, one more millisecond brings the clock to 500 and the first alone is answered.
    loop.advance(499);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net::inFlightCount(), 2u);
    EXPECT_TRUE(net::cancel(second));
    loop.advance(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].requestId, second);
    // Goes well past the due time, to show that the cancelled request does not report late.
    loop.advance(1000);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(net::inFlightCount(), 0u);
}

TEST_F(Responder, NetworkErrorReplyIsAnErrorEvent) {
    net::Request r;
    r.url = "http://api.test/offline";
    net::request(r, record);
    loop.advance(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isError);
    // The body that the responder filled in is not passed on; the listener gets the error text in
    // its place.
    EXPECT_EQ(events[0].response, "Connection refused");
}

TEST_F(Responder, UploadAndDownloadGoThroughTheResponderToo) {
    QTemporaryDir tmp;
    // The stream lives in a block of its own, so the file is flushed and closed before the upload
    // reads it.
    const std::string photo = tmp.path().toStdString() + "/p.jpg";
    { std::ofstream(photo, std::ios::binary) << "JPEGDATA"; }
    net::Upload u;
    u.url = "http://api.test/upload";
    u.contentType = "image/jpeg";
    u.filePath = photo;
    net::upload(u, record);

    net::Download d;
    d.url = "http://api.test/logo.png";
    // This directory does not exist yet, and the test does not create it: the download has to, or
    // the file could not be read back below.
    d.directory = tmp.path().toStdString() + "/caches";
    d.fileName = "logo.png";
    net::download(d, record);
    loop.advance(0);

    ASSERT_EQ(seen.size(), 2u);
    // The upload was asked for first, so it is the first one the responder saw, with the file's
    // content as its body.
    EXPECT_EQ(seen[0].body, "JPEGDATA");
    std::vector<std::pair<Phase, std::int64_t>> uploadEvents;
    for (const Event& e : events)
        if (e.url == u.url) uploadEvents.emplace_back(e.phase, e.bytesTransferred);
    ASSERT_EQ(uploadEvents.size(), 2u);
    // "JPEGDATA" is 8 bytes long, all of them reported in a single progress event.
    EXPECT_EQ(uploadEvents[0], std::make_pair(Phase::Progress, std::int64_t{8}));
    EXPECT_EQ(uploadEvents[1].first, Phase::Ended);
    EXPECT_EQ(seen[0].headers.at("Content-Type"), "image/jpeg");
    std::vector<Phase> downloadPhases;
    for (const Event& e : events)
        if (e.url == d.url) downloadPhases.push_back(e.phase);
    EXPECT_EQ(downloadPhases, (std::vector<Phase>{Phase::Began, Phase::Progress, Phase::Ended}));
    std::ifstream in(d.directory + "/logo.png");
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "reply to GET http://api.test/logo.png");
    // The download was asked for last, so its Ended event closes the list and names the file that
    // was written.
    EXPECT_EQ(events.back().filePath, d.directory + "/logo.png");
}

TEST_F(Responder, EventAsTableForLogs) {
    Event e;
    e.requestId = 4;
    e.url = "http://x/";
    e.phase = Phase::Progress;
    e.bytesTransferred = 10;
    nlohmann::json j = net::toJson(e);
    EXPECT_EQ(j["phase"], "progress");
    EXPECT_EQ(j["isError"], false);
    EXPECT_EQ(j["bytesTransferred"], 10);
    EXPECT_EQ(j["requestId"], 4);
}

TEST_F(Responder, RuntimeSeesInFlightRequestsAndALoopChangeDropsStaleOnes) {
    net::Request r;
    r.url = "http://api.test/slow";
    net::request(r, record);
    EXPECT_EQ(networkInFlight(), 1u);
    {
        // A new loop (the next test, a restarted runtime): the old request can never finish.
        EventLoop next(true);
        setCurrentLoop(&next);
        EXPECT_EQ(net::inFlightCount(), 0u);
        net::request(r, record);
        EXPECT_EQ(net::inFlightCount(), 1u);
        // 500 ms on the new loop is just enough for its own request; the one made on the old loop
        // adds no event.
        next.advance(500);
        EXPECT_EQ(events.size(), 1u);
        // Set back before next goes out of scope, or the current loop would be a destroyed one.
        setCurrentLoop(&loop);
    }
    // The old loop now passes the time at which its dropped request would have been answered, and
    // the count stays at one.
    loop.advance(1000);
    EXPECT_EQ(events.size(), 1u);
}

// The limits hold on the responder's clock as they do on the network, so screens can be tested
// against a reply that comes too late or is too large.
TEST_F(Responder, RepliesPastTheDeadlineOrTheCapFail) {
    // Takes the place of the fixture's responder, so seen stays empty here. The 90000 ms delay is
    // beyond both the 10000 ms deadline and the 30000 ms default.
    net::setResponder([](const net::Sent& s) {
        net::Reply r;
        r.body = std::string(s.url.find("big") != std::string::npos ? 2048 : 1024, 'x');
        r.delayMs = s.url.find("late") != std::string::npos ? 90000 : 5;
        return r;
    });
    struct Case {
        const char* url;
        int deadlineMs;
        std::int64_t maxBytes;
        double endsAtMs;
        // Empty means that the reply is expected to succeed.
        std::string error;
    };
    // "fits" sends exactly 1024 bytes against a cap of 1024 and passes, so the cap itself is still
    // allowed; "big" sends 2048 and fails.
    const std::vector<Case> cases = {
        {"http://api.test/late", 10000, 0, 10000, "Request timed out"},
        {"http://api.test/late", 0, 0, 30000, "Request timed out"},  // the default limit
        {"http://api.test/big", 0, 1024, 5, "The reply is larger than allowed (1024 bytes)"},
        {"http://api.test/fits", 0, 1024, 5, ""},
    };
    for (const auto& c : cases) {
        events.clear();
        net::Request r;
        r.url = c.url;
        r.deadlineMs = c.deadlineMs;
        r.maxBytes = c.maxBytes;
        const double start = loop.now();
        net::request(r, record);
        // Stops 1 ms before the expected end, then takes the last step alone, which pins the
        // moment down: nothing at 9999 ms, the timeout at 10000.
        loop.advance(c.endsAtMs - 1);
        EXPECT_TRUE(events.empty()) << c.url;
        loop.advance(1);
        ASSERT_EQ(events.size(), 1u) << c.url << " " << loop.now() - start;
        EXPECT_EQ(events[0].isError, !c.error.empty()) << c.url;
        if (!c.error.empty()) {
            EXPECT_EQ(events[0].response, c.error) << c.url;
        }
    }
}
