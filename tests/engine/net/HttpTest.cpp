/*
 * Runs the HTTP client against a real server on the loopback address. The fixture registers routes
 * that echo, redirect, stall, break off or never stop; run() starts a transfer and pumps the event
 * loop until its Ended event, and get() builds on that to return the last event alone. Handlers
 * run on the server's thread while listeners run as the loop is pumped, so a test reads what a
 * handler recorded after the answer has arrived. Whatever is still in flight is cancelled after
 * each test, before the loop and the server are destroyed.
 */
#include "engine/net/Http.h"

#include "_support/LoopPump.h"
#include "_support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using net::Event;
using net::Phase;

namespace {

// Reads the file byte for byte, with no newline translation. A file that cannot be opened gives an
// empty string, so a comparison with the expected contents fails.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    // The letters repeat every 26 bytes: index 25 is 'z', index 26 is 'a' again. A lost 16 KB
    // piece shifts the rest by 4 letters, because 16384 % 26 is 4, so a comparison notices it.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

constexpr const char* kJson = "application/json; charset=utf-8";

// One test's loopback server with the handlers the cases use.
class Http : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed assertion here also skips the test body, so no test runs without its directory
        // and routes.
        ASSERT_TRUE(tmp.isValid());
        auto& s = server.server();
        // Echo of what arrived, as JSON.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json headers = nlohmann::json::object();
            // The JSON object holds one value per name, so a header sent twice shows up once.
            for (const auto& [k, v] : req.headers) headers[k] = v;
            res.set_content(nlohmann::json({{"method", req.method},
                                            {"path", req.path},
                                            {"headers", headers},
                                            {"body", req.body}})
                                .dump(),
                            "application/json");
        };
        s.Get("/echo", echo);
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Delete("/echo", echo);
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"status\":\"error\"}", "application/json");
        });
        auto redirect = [](const httplib::Request&, httplib::Response& res) {
            // The target is a bare path, so the client has to resolve it against the address it
            // asked for.
            res.set_redirect("/echo", 302);
        };
        s.Get("/redirect", redirect);
        s.Post("/redirect", redirect);
        s.Get("/set-cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc123; Path=/");
            res.set_content("ok", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Three seconds is far beyond the 300 ms timeout and the short waits used against this
            // route, so no test sees the "late" answer.
            server.sleepUnlessStopping(3000);
            res.set_content("late", "text/plain");
        });
        s.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            // Sent in pieces with pauses, so the client sees the bytes arrive over time.
            res.set_content_provider(fileBody.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // At most 16 KB go out per call, and the library calls
                                         // again with a higher offset. The 300 KB body takes 19
                                         // calls, the last one with 12 KB.
                                         const size_t n = std::min<size_t>(length, 16 * 1024);
                                         sink.write(fileBody.data() + offset, n);
                                         server.sleepUnlessStopping(5);
                                         return true;
                                     });
        });
        // Hostile replies: a length larger than any cap, bytes without end, one byte at a time.
        // (With a charset named the library sends them as they are, not compressed.)
        s.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            // Announces 2 to the power of 40 bytes. The shift starts from a size_t because an int
            // could not hold the result. The provider gives up once the server is stopping, since
            // the body would otherwise never end.
            res.set_content_provider(std::size_t{1} << 40, kJson,
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         return !server.stopping() && sink.write("[", 1);
                                     });
        });
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // A chunked reply announces no length, so the client has to count as it reads. Sixteen
            // pieces of 64 KB are exactly 1 MB, and the seventeenth goes over that cap.
            res.set_chunked_content_provider(kJson, [this](size_t, httplib::DataSink& sink) {
                return !server.stopping() && sink.write(fileBody.data(), 64 * 1024);
            });
        });
        s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(kJson, [this](size_t, httplib::DataSink& sink) {
                // One byte every 40 ms keeps the connection busy, so a limit on silence would not
                // end it. A 300 ms deadline passes after about eight bytes, nowhere near the cap.
                server.sleepUnlessStopping(40);
                return !server.stopping() && sink.write(" ", 1);
            });
        });
        s.Get("/drop", [this](const httplib::Request&, httplib::Response& res) {
            // Promises more than it sends, then the connection goes away.
            res.set_content_provider(fileBody.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call sends 1000 of the 307200 promised bytes.
                                         // The second comes with offset 1000, and returning false
                                         // makes the library give up the connection.
                                         if (offset > 0) return false;
                                         sink.write(fileBody.data(), 1000);
                                         return true;
                                     });
        });
        server.start();
    }
    // The test body's locals are already gone at this point, so a leftover transfer must not get
    // to call a listener that refers to them.
    void TearDown() override { net::cancelAll(); }

    // Runs one request to its final event.
    std::vector<Event> run(auto start, int timeoutMs = 5000) {
        std::vector<Event> events;
        start([&events](const Event& e) { events.push_back(e); });
        // Waits for the phase rather than for a number of events, because downloads and uploads
        // report several times. When time runs out the failure is recorded and the list is
        // returned as it is, so callers check that it is not empty.
        EXPECT_TRUE(pump.pumpUntil(
            [&] { return !events.empty() && events.back().phase == Phase::Ended; }, timeoutMs));
        return events;
    }
    // Despite its name it sends whatever method the request carries, GET being the default; only
    // the address is filled in. The request is taken by value, so the caller's copy stays as it
    // was. With no event at all, a default Event comes back.
    Event get(const std::string& path, net::Request r = {}) {
        r.url = server.url(path);
        auto events = run([&](net::Listener l) { net::request(r, l); });
        return events.empty() ? Event{} : events.back();
    }
    static nlohmann::json body(const Event& e) {
        // The last argument turns exceptions off: text that is not JSON gives a discarded value
        // instead of throwing here.
        return nlohmann::json::parse(e.response, nullptr, false);
    }

    testsupport::RealLoop pump;
    // Before the server: its thread may still be sending the body while the test ends, and
    // members go in the reverse order.
    std::string fileBody = pattern(300 * 1024);
    LoopbackServer server;
    QTemporaryDir tmp;
};

// Lets the system choose a free port and gives it up again, so that a connection to it is refused.
// The number has to be read before closing, since a closed server reports port 0.
int closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

TEST_F(Http, RequestSendsMethodHeadersAndBodyAndReportsTheAnswer) {
    net::Request r;
    r.method = "POST";
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                 {"Authorization", "Bearer t0k"}};
    r.body = "order_id=12&provider_only=true";
    // The echo returns what the server received, so the checks below cover the whole way out and
    // back.
    Event e = get("/echo", r);
    EXPECT_FALSE(e.isError) << e.response;
    EXPECT_EQ(e.status, 200);
    EXPECT_EQ(e.phase, Phase::Ended);
    nlohmann::json b = body(e);
    EXPECT_EQ(b["method"], "POST");
    EXPECT_EQ(b["body"], r.body);
    EXPECT_EQ(b["headers"]["Authorization"], "Bearer t0k");
    EXPECT_EQ(b["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(e.responseHeaders["Content-Type"], "application/json");
}

TEST_F(Http, EveryMethodReachesTheServer) {
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
        net::Request r;
        r.method = method;
        Event e = get("/echo", r);
        EXPECT_EQ(body(e)["method"], method);
    }
}

TEST_F(Http, ErrorStatusIsAnAnswerNotANetworkError) {
    Event e = get("/missing");
    EXPECT_FALSE(e.isError);
    EXPECT_EQ(e.status, 404);
    // The body of an error status is kept, so the caller can read the server's own explanation.
    EXPECT_EQ(e.response, "{\"status\":\"error\"}");
}

// Each failure also says whether the request may have reached the server: only a request that
// surely never left is NotSent.
TEST_F(Http, NetworkFailuresAreErrors) {
    struct Case {
        const char* name;
        std::string url;
        int timeoutMs;
        std::string reason;  // empty: any text
        net::Failure failure;
    };
    // For the timeout and the cut reply the server did receive the request, so repeating it could
    // carry out an order twice; that is why they must not count as NotSent. A refused connection
    // or an unusable address cannot have delivered anything.
    const std::vector<Case> cases = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", 5000,
         "Connection refused", net::Failure::NotSent},
        {"timeout", server.url("/slow"), 300, "Request timed out", net::Failure::Unknown},
        {"reply cut short", server.url("/drop"), 5000, "", net::Failure::Unknown},
        {"unsupported address", "file:///etc/passwd", 5000, "", net::Failure::NotSent},
        {"not an address", "::nonsense", 5000, "", net::Failure::NotSent},
    };
    for (const auto& c : cases) {
        net::Request r;
        r.url = c.url;
        r.timeoutMs = c.timeoutMs;
        // The wait of 2500 ms is shorter than the 5000 ms timeout of most cases, so those have to
        // fail for their own reason and not by running out of time.
        auto events = run([&](net::Listener l) { net::request(r, l); }, 2500);
        ASSERT_FALSE(events.empty()) << c.name;
        const Event& e = events.back();
        EXPECT_TRUE(e.isError) << c.name;
        EXPECT_EQ(e.phase, Phase::Ended) << c.name;
        // On an error the response field carries a readable reason instead of a reply body.
        EXPECT_FALSE(e.response.empty()) << c.name;
        EXPECT_EQ(e.failure, c.failure) << c.name;
        if (!c.reason.empty()) {
            EXPECT_EQ(e.response, c.reason) << c.name;
        }
    }
}

// A connection opened ahead serves the first request; one that could not be opened, or an
// address that is not fetched, changes nothing about what a request reports.
TEST_F(Http, AConnectionOpenedAheadChangesNothingARequestReports) {
    net::preconnect(server.url("/"));
    // The condition never holds, so this simply pumps for 50 ms to let the connection open; the
    // false result is expected and ignored.
    pump.pumpUntil([] { return false; }, 50);
    EXPECT_EQ(body(get("/echo"))["path"], "/echo");

    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    for (const std::string& url :
         {refused, std::string("file:///etc/passwd"), std::string("::nonsense"), std::string()})
        net::preconnect(url);
    // Opening ahead is not a request, so it does not count as in flight, even right after the
    // calls.
    EXPECT_EQ(net::inFlightCount(), 0u);
    net::Request r;
    r.url = refused;
    auto events = run([&](net::Listener l) { net::request(r, l); });
    // A single event: the failed attempt to open ahead adds no report of its own to the request
    // that follows.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].response, "Connection refused");
}

// Secure transfers asked for while the secure layer loads ahead (the preconnect starts it) go once
// it has loaded: each reports its end (here the handshake fails: the server only hangs up), and
// one cancelled meanwhile reports nothing.
TEST_F(Http, SecureTransfersAskedWhileTheSecureLayerLoadsStillReport) {
    QTcpServer hangsUp;
    ASSERT_TRUE(hangsUp.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&hangsUp, &QTcpServer::newConnection, [&] {
        // Takes each waiting connection and closes it at once, so no handshake can complete. The
        // deletion is deferred to the event loop instead of happening inside the signal handler.
        while (QTcpSocket* s = hangsUp.nextPendingConnection()) {
            ++connections;
            s->close();
            s->deleteLater();
        }
    });
    const std::string base = "https://127.0.0.1:" + std::to_string(hangsUp.serverPort());
    net::preconnect(base + "/");
    std::vector<Event> got, downloaded;
    bool cancelledReported = false;
    net::Request r;
    r.url = base + "/a";
    net::request(r, [&](const Event& e) { got.push_back(e); });
    r.url = base + "/b";
    // Cancelled with the id just returned, before the loop has run again, so the transfer is still
    // waiting.
    net::cancel(net::request(r, [&](const Event&) { cancelledReported = true; }));
    net::Download d;
    d.url = base + "/c";
    d.directory = tmp.path().toStdString();
    d.fileName = "c.bin";
    net::download(d, [&](const Event& e) { downloaded.push_back(e); });
    ASSERT_TRUE(pump.pumpUntil([&] {
        return !got.empty() && got.back().phase == Phase::Ended && !downloaded.empty() &&
               downloaded.back().phase == Phase::Ended;
    }));
    // Both wanted reports are in; the extra 50 ms give the cancelled request time to report, which
    // it must not do.
    pump.pumpUntil([] { return false; }, 50);
    EXPECT_TRUE(got.back().isError);
    EXPECT_TRUE(downloaded.back().isError);
    EXPECT_FALSE(cancelledReported);
    // A lower bound rather than an exact number, because the connection opened ahead may be
    // counted too.
    EXPECT_GE(connections, 2);  // the two transfers reached the server
}

TEST_F(Http, ListenerNeverRunsBeforeTheCallReturns) {
    // Even a failure known at once (a bad address) is a later event.
    for (const std::string& url : {std::string("file:///x"), server.url("/echo")}) {
        // The variable returned becomes true only after net::request has come back, so a listener
        // run from inside the call would still see false and set calledEarly.
        bool returned = false, calledEarly = false, called = false;
        net::Request r;
        r.url = url;
        net::request(r, [&](const Event&) {
            calledEarly = !returned;
            called = true;
        });
        returned = true;
        ASSERT_TRUE(pump.pumpUntil([&] { return called; }));
        EXPECT_FALSE(calledEarly) << url;
    }
}

TEST_F(Http, RedirectsAreFollowedForGetOnly) {
    Event got = get("/redirect");
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(body(got)["path"], "/echo");

    net::Request post;
    post.method = "POST";
    post.body = "a=1";
    // The POST is not repeated at the new address: the 302 itself is the answer, and it is not an
    // error.
    Event posted = get("/redirect", post);
    EXPECT_FALSE(posted.isError);
    EXPECT_EQ(posted.status, 302);
}

// A redirect is followed with the credentials only while it stays at the origin asked for
// (scheme, host and port); once it has left it, they are gone for the rest of the way, even
// back at the origin.
TEST_F(Http, CredentialsStayWithTheirOriginAcrossRedirects) {
    // A second server has its own port, which makes it another origin although the machine is the
    // same.
    LoopbackServer elsewhere;
    std::vector<nlohmann::json> seenElsewhere;
    // The pattern takes any path and records the headers of each request. "/back" then sends the
    // client on to the first server, and other paths answer here.
    elsewhere.server().Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json headers = nlohmann::json::object();
        for (const auto& [k, v] : req.headers) headers[k] = v;
        seenElsewhere.push_back(headers);
        if (req.path == "/back")
            res.set_redirect(server.url("/echo"), 302);
        else
            res.set_content("{\"at\":\"elsewhere\"}", "application/json");
    });
    elsewhere.start();
    auto& s = server.server();
    // The target comes from the query, so one route serves every case of the table.
    s.Get("/to", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("url"), 307);
    });
    const std::string otherOrigin = elsewhere.url("/take");
    struct Case {
        const char* name;
        std::string target;
        bool reachesOrigin;  // the final answer is the origin's echo
        bool keepsCredentials;
    };
    // The localhost case reaches the same server and port, but the host is spelled differently, so
    // it counts as another origin and the credentials go. "Away and back" takes two redirects,
    // through the other server and back to the echo, and must arrive without them.
    const std::vector<Case> cases = {
        {"same origin", server.url("/echo"), true, true},
        {"another port", otherOrigin, false, false},
        {"another host name", "http://localhost:" + std::to_string(server.port()) + "/echo", true,
         false},
        {"away and back", elsewhere.url("/back"), true, false},
    };
    for (const auto& c : cases) {
        seenElsewhere.clear();
        net::Request r;
        r.headers = {{"Authorization", "Bearer t0k"},
                     {"Cookie", "s=1"},
                     {"Proxy-Authorization", "Basic eA=="},
                     {"X-QV-App", "Quillora"}};
        Event e = get("/to?url=" + c.target, r);
        ASSERT_FALSE(e.isError) << c.name << ": " << e.response;
        EXPECT_EQ(e.status, 200) << c.name;
        // Looks at the request that was answered last: the origin's echo, or the newest entry of
        // the other server. With nothing recorded it gives a null value, which the next assertion
        // reports instead of reading from an empty vector.
        nlohmann::json headers =
            c.reachesOrigin ? body(e)["headers"]
                            : (seenElsewhere.empty() ? nlohmann::json() : seenElsewhere.back());
        ASSERT_TRUE(headers.is_object()) << c.name << ": " << e.response;
        // An ordinary header has to survive every redirect; only the three credential headers
        // depend on the origin.
        EXPECT_EQ(headers.value("X-QV-App", ""), "Quillora") << c.name;
        for (const char* secret : {"Authorization", "Cookie", "Proxy-Authorization"})
            EXPECT_EQ(headers.contains(secret), c.keepsCredentials) << c.name << " " << secret;
        // Checks the stops on the way as well. In "away and back" the final answer comes from the
        // origin, so credentials sent to the other server would show only here.
        for (const auto& h : seenElsewhere) EXPECT_FALSE(h.contains("Authorization")) << c.name;
    }
}

TEST_F(Http, RedirectsThatLeadNowhereSafeFail) {
    auto& s = server.server();
    s.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("url"), 302);
    });
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    // Two targets have schemes the client must not follow, and "/loop" points at itself, so the
    // client has to give up on its own within the 5 seconds that run() waits.
    for (const char* path : {"/to?url=file:///etc/passwd", "/to?url=ftp://127.0.0.1/x", "/loop"}) {
        net::Request r;
        r.headers = {{"Authorization", "Bearer t0k"}};
        Event e = get(path, r);
        EXPECT_TRUE(e.isError) << path << ": " << e.status;
    }
}

// Every transfer keeps at most its cap and ends by its deadline, whatever the server does; the
// caps hold at the boundary too.
TEST_F(Http, HostileRepliesEndAtTheCapOrTheDeadline) {
    struct Case {
        const char* path;
        std::int64_t maxBytes;
        int deadlineMs;
        std::string error;  // empty: an answer
    };
    // A cap of 1 << 20 bytes is worded as 1 MB. The last case has a cap of 307199, which is no
    // whole number of megabytes, so its message gives bytes.
    const std::string tooLarge = "The reply is larger than allowed (1 MB)";
    // The two "/file" rows pin the boundary for a body of 307200 bytes: a cap of exactly that size
    // lets it through, and one byte less refuses it.
    const std::vector<Case> cases = {
        {"/huge", 1 << 20, 5000, tooLarge},
        {"/endless", 1 << 20, 5000, tooLarge},
        {"/trickle", 1 << 20, 300, "Request timed out"},
        {"/file", static_cast<std::int64_t>(fileBody.size()), 5000, ""},
        {"/file", static_cast<std::int64_t>(fileBody.size()) - 1, 5000,
         "The reply is larger than allowed (" + std::to_string(fileBody.size() - 1) + " bytes)"},
    };
    for (const auto& c : cases) {
        // Each case runs both as a request kept in memory and as a download written to a file,
        // since both must hold the cap and the deadline.
        for (const bool toFile : {false, true}) {
            const std::string name = std::string(c.path) + (toFile ? " download" : " request");
            // A plain request never creates this directory. A missing directory lists as empty, so
            // the check for leftover files below holds for both kinds.
            const std::string dir = (tmp.path() + "/caps").toStdString();
            std::vector<Event> events;
            if (toFile) {
                net::Download d;
                d.url = server.url(c.path);
                d.directory = dir;
                d.fileName = "reply.bin";
                d.maxBytes = c.maxBytes;
                d.deadlineMs = c.deadlineMs;
                // The 4 second wait is shorter than the 5 second deadline, so the oversized
                // replies have to be stopped by the cap and not by the clock.
                events = run([&](net::Listener l) { net::download(d, l); }, 4000);
            } else {
                net::Request r;
                r.url = server.url(c.path);
                r.maxBytes = c.maxBytes;
                r.deadlineMs = c.deadlineMs;
                events = run([&](net::Listener l) { net::request(r, l); }, 4000);
            }
            ASSERT_FALSE(events.empty()) << name;
            // A length announced over the cap fails before a byte of it is read.
            if (std::string(c.path) == "/huge") {
                for (const Event& e : events) EXPECT_NE(e.phase, Phase::Progress) << name;
            }
            const Event& end = events.back();
            // The text is cut to 80 characters because an unexpected success could carry a body of
            // 300 KB into the failure message.
            EXPECT_EQ(end.isError, !c.error.empty()) << name << ": " << end.response.substr(0, 80);
            if (!c.error.empty()) {
                EXPECT_EQ(end.response, c.error) << name;
                // Nothing of the reply is left behind, not even the download's unfinished file.
                EXPECT_TRUE(QDir(QString::fromStdString(dir))
                                .entryList(QDir::Files | QDir::Hidden)
                                .isEmpty())
                    << name;
            } else {
                EXPECT_EQ(end.bytesTransferred, c.maxBytes) << name;
            }
            // Starts the next round without the directory, so a file from one case is not taken
            // for a leftover of another.
            QDir(QString::fromStdString(dir)).removeRecursively();
        }
    }
}

TEST_F(Http, CookiesAreNotSentBack) {
    Event first = get("/set-cookie");
    ASSERT_EQ(first.status, 200);
    // The header is still shown to the caller, who may want to read it; only sending it back is
    // ruled out.
    EXPECT_EQ(first.responseHeaders["Set-Cookie"], "session=abc123; Path=/");
    Event second = get("/echo");
    // The cookie's path "/" covers "/echo", so a client that stored cookies would have sent it
    // here.
    EXPECT_FALSE(body(second)["headers"].contains("Cookie")) << second.response;
}

TEST_F(Http, InFlightCountsUntilTheFinalEventRuns) {
    EXPECT_EQ(net::inFlightCount(), 0u);
    // Counts the listeners that have run. The first to finish expects 1 - 0 = 1 request still in
    // flight and the second 1 - 1 = 0, whichever of the two it is.
    int done = 0;
    net::Request r;
    r.url = server.url("/echo");
    net::request(r, [&](const Event&) {
        // The finishing request no longer counts while its listener runs.
        EXPECT_EQ(net::inFlightCount(), static_cast<std::size_t>(1 - done));
        ++done;
    });
    net::request(r, [&](const Event&) {
        EXPECT_EQ(net::inFlightCount(), static_cast<std::size_t>(1 - done));
        ++done;
    });
    // Both requests count as soon as they are asked for, before the loop has run.
    EXPECT_EQ(net::inFlightCount(), 2u);
    ASSERT_TRUE(pump.pumpUntil([&] { return done == 2; }));
    EXPECT_EQ(net::inFlightCount(), 0u);
}

TEST_F(Http, CancelledRequestReportsNothing) {
    bool called = false;
    net::Request r;
    r.url = server.url("/slow");
    const net::RequestId id = net::request(r, [&](const Event&) { called = true; });
    // Gives the request time to get under way, so that the cancel meets a live transfer whose
    // answer is still seconds off.
    pump.pumpFor(50);
    EXPECT_TRUE(net::cancel(id));
    // The id is used up by the first cancel, so a second one finds nothing and says so.
    EXPECT_FALSE(net::cancel(id));
    EXPECT_EQ(net::inFlightCount(), 0u);
    // Catches an event that the cancel itself might have queued; the server's own answer would
    // come much later than this.
    pump.pumpFor(100);
    EXPECT_FALSE(called);
}

TEST_F(Http, DownloadReportsBeganProgressThenEndedOnce) {
    net::Download d;
    d.url = server.url("/file");
    // The test does not create this directory, so the download has to do it.
    d.directory = (tmp.path() + "/caches").toStdString();
    d.fileName = "logo.png";
    auto events = run([&](net::Listener l) { net::download(d, l); });
    // The least possible is one Began, one Progress and one Ended.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().phase, Phase::Began);
    int ended = 0;
    std::int64_t lastBytes = 0;
    // Covers the events between the first and the last; with three events that is index 1 alone.
    // Writing i + 1 < size avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].phase, Phase::Progress);
        // Strictly greater, so a progress event that brings no new bytes counts as a failure.
        EXPECT_GT(events[i].bytesTransferred, lastBytes);
        lastBytes = events[i].bytesTransferred;
    }
    for (const Event& e : events) ended += e.phase == Phase::Ended;
    EXPECT_EQ(ended, 1);
    const Event& end = events.back();
    EXPECT_FALSE(end.isError) << end.response;
    EXPECT_EQ(end.status, 200);
    EXPECT_EQ(end.filePath, d.directory + "/logo.png");
    EXPECT_EQ(end.bytesTransferred, static_cast<std::int64_t>(fileBody.size()));
    EXPECT_EQ(readFile(end.filePath), fileBody);
}

TEST_F(Http, FailedDownloadLeavesTheEarlierFile) {
    const std::string dir = tmp.path().toStdString();
    { std::ofstream(dir + "/logo.png") << "earlier"; }
    // The two addresses fail at different stages: one after 1000 bytes have arrived, the other
    // before any connection. The old contents must survive both, so incoming bytes cannot go
    // straight into logo.png.
    for (const std::string& url :
         {server.url("/drop"), "http://127.0.0.1:" + std::to_string(closedPort()) + "/"}) {
        net::Download d;
        d.url = url;
        d.directory = dir;
        d.fileName = "logo.png";
        auto events = run([&](net::Listener l) { net::download(d, l); });
        ASSERT_FALSE(events.empty());
        EXPECT_TRUE(events.back().isError) << url;
        EXPECT_EQ(readFile(dir + "/logo.png"), "earlier") << url;
    }
}

TEST_F(Http, DownloadRefusesNamesOutsideTheDirectory) {
    net::Download d;
    d.url = server.url("/file");
    d.directory = (tmp.path() + "/caches").toStdString();
    // Joined to the directory, this name would land one level up, next to "caches", which is where
    // the last check looks.
    d.fileName = "../escaped.png";
    auto events = run([&](net::Listener l) { net::download(d, l); });
    // The refusal is the only event: there is no Began, because no transfer starts.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isError);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/escaped.png"));
}

TEST_F(Http, UploadSendsTheFileWithItsContentType) {
    // Filled in by the handler on the server's thread and read only after the Ended event, which
    // follows the handler's answer.
    std::string sent;
    std::string sentType;
    server.server().Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        sent = req.body;
        sentType = req.get_header_value("Content-Type");
        res.set_content("{\"status\":\"ok\"}", "application/json");
    });
    // The length of 2 is given explicitly because a C string would stop at the zero byte. With
    // that byte and 0xFF at the end, the 71682 bytes show whether the upload treats the file as
    // plain binary data.
    const std::string photo = pattern(70 * 1024) + std::string("\0\xff", 2);
    const std::string path = (tmp.path() + "/photo.jpg").toStdString();
    { std::ofstream(path, std::ios::binary) << photo; }
    net::Upload u;
    u.url = server.url("/upload");
    // The header is in lower case and contradicts contentType on purpose: the upload's own type
    // has to win, whatever the spelling of the name.
    u.headers = {{"content-type", "application/x-www-form-urlencoded"}, {"X-QV-App", "1"}};
    u.contentType = "image/jpeg";
    u.filePath = path;
    auto events = run([&](net::Listener l) { net::upload(u, l); });
    // At least one Progress and the final Ended.
    ASSERT_GE(events.size(), 2u);
    const Event& last = events.back();
    EXPECT_EQ(last.phase, Phase::Ended);
    EXPECT_FALSE(last.isError) << last.response;
    EXPECT_EQ(last.response, "{\"status\":\"ok\"}");
    EXPECT_EQ(sentType, "image/jpeg");
    EXPECT_EQ(sent, photo);
    // Progress before the answer, growing to the whole file.
    std::int64_t before = 0;
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].phase, Phase::Progress);
        EXPECT_GT(events[i].bytesTransferred, before);
        before = events[i].bytesTransferred;
    }
    // The last progress report has to reach the full 71682 bytes, not stop at the piece before.
    EXPECT_EQ(before, static_cast<std::int64_t>(photo.size()));
}

TEST_F(Http, UploadOfAMissingFileIsAnError) {
    net::Upload u;
    u.url = server.url("/echo");
    // Nothing creates this file, so the upload fails while opening it and reports one error with
    // no progress before it.
    u.filePath = (tmp.path() + "/none.jpg").toStdString();
    auto events = run([&](net::Listener l) { net::upload(u, l); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isError);
}
