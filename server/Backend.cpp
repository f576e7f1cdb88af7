/*
 * Serves the API and a few web pages over HTTP on the loopback address. Starting prepares the
 * fault plan, the log, the database and a bound socket, in that order, and must succeed before run
 * can accept connections. Both GET and POST requests then pass through handle, which reads the
 * fields, identifies the caller, applies a planned fault or lets the API or page code answer, and
 * logs the outcome. API calls are checked against the route table and run in the transaction their
 * route asks for; their result or refusal travels in a JSON envelope.
 */
#include "server/Backend.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "server/Connections.h"
#include "server/Crypto.h"
#include "server/Form.h"
#include "server/Records.h"
#include "server/Schema.h"
#include "server/Seed.h"

namespace qserver {

using nlohmann::json;

namespace {

// Bounds bodies that are not multipart. It lies below the 16 MiB given to the library in start, so
// a body of 13 MiB is stopped by the loop there and handleApi can word the refusal.
constexpr size_t kMaxBody = 12 * 1024 * 1024;

// Invalid UTF-8 is replaced, where the default would throw. handleApi calls this outside its try
// block, so an exception here would escape it.
std::string dumpJson(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The object sorts its keys, so "result" is written before "status"; the envelope that handleApi
// writes by hand keeps the same order.
json envelopeOk(json result) {
    return {{"status", "ok"}, {"result", std::move(result)}};
}

json envelopeFail(const std::string& message) {
    return {{"status", "error"}, {"message", message}};
}

// Works on the raw target, so query and form body are decoded by the same parser.
Fields queryOf(const httplib::Request& req) {
    size_t q = req.target.find('?');
    if (q == std::string::npos) return {};
    return parseForm(std::string_view(req.target).substr(q + 1));
}

// Compares the beginning only, so a charset after the type does no harm.
bool isFormBody(const httplib::Request& req) {
    return req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

// The route table is filled before a server exists, so request threads can read it without a lock.
Backend::Backend(Options options) : options_(std::move(options)) {
    addOrderRoutes(routes_);
    addOrderItemRoutes(routes_);
    addUserRoutes(routes_);
    addProviderRoutes(routes_);
    addCatalogueRoutes(routes_);
}

Backend::~Backend() {
    stop();
}

// On failure returns false with the reason in error. http_ is set only after the port is bound, so
// run returns false after a failed first start.
bool Backend::start(std::string& error) {
    std::string faultError;
    std::optional<FaultPlan> plan = parseFaults(options_.faults, faultError);
    if (!plan) {
        error = "--fault: " + faultError;
        return false;
    }
    faults_ = std::make_unique<FaultInjector>(*plan);
    if (!options_.logFile.empty() && !log_.open(options_.logFile)) {
        error = "cannot write the log file " + options_.logFile;
        return false;
    }
    std::string secret;
    try {
        // A few more connections than cores keep every core reading; each has a page cache
        // of its own (up to 2 MB), so one per worker would cost hundreds of MB under load.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // On 4 cores the cap is 8 connections, on 16 cores it is 32; fewer threads lower it
        // further, so 4 threads get 4. hardware_concurrency may report 0, which counts as one
        // core.
        db_.open(options_.db, std::min(options_.threads, std::max(8, 2 * cores)));
        // The schema, the seed and the page-signing key in one transaction: a start killed
        // halfway leaves nothing behind, and the next start seeds again. A database left
        // without a site by an older server is seeded too.
        secret = db_.write([&](Db& db) {
            // Runs on every start and must come first, as the next statements read the tables
            // sites and settings.
            createSchema(db);
            if (options_.seed == "demo" && !db.scalar("SELECT 1 FROM sites LIMIT 1")) {
                seedDemo(db, options_.demoPassword, options_.extraOrders);
            }
            // The page-signing key lives with the data so links stay valid across restarts.
            std::string key;
            {
                Query q = db.query("SELECT value FROM settings WHERE key = 'page_secret'");
                if (q.next()) key = q.text(0);
            }
            if (key.empty()) {
                key = crypto::randomHex(32);
                db.run("INSERT INTO settings (key, value) VALUES ('page_secret', ?)", key);
            }
            // The key leaves through the transaction's result, so it is used only once it has been
            // committed.
            return key;
        });
    } catch (const std::exception& e) {
        error = std::string("database: ") + e.what();
        return false;
    }

    ConnectionLimits limits;
    limits.workers = options_.threads;
    auto server = std::make_unique<GuardedServer>(limits);
    server->set_keep_alive_max_count(100000);
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(16 * 1024 * 1024);
    // Every reply is what its Content-Type says: a browser or web view never guesses (an
    // upload that starts like a picture and goes on as a page stays a picture).
    server->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    // One pattern takes every path, so unknown addresses also go through the faults and the log
    // before they get their 404.
    server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, Body{}, res);
    });
    // Taking a content reader leaves the reading of the body to this handler, which can then stop
    // an oversized one early.
    server->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
        Body body;
        if (req.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> parts;
            // The first callback opens a part and the second delivers its bytes in pieces, which
            // belong to the part opened last.
            reader(
                [&](const httplib::MultipartFormData& part) {
                    parts.push_back(part);
                    return true;
                },
                [&](const char* data, size_t size) {
                    if (!parts.empty()) parts.back().content.append(data, size);
                    return true;
                });
            // The first part with a file name becomes the upload and the other parts are dropped.
            // As handle parses no form for multipart bodies, the fields that go with an upload
            // must come in the query.
            for (auto& part : parts) {
                if (!part.filename.empty() && !body.file) body.file = std::move(part);
            }
        } else {
            reader([&](const char* data, size_t size) {
                body.bytes.append(data, size);
                // Checked after appending, so the buffer may pass the limit by one piece before
                // reading stops.
                body.tooLarge = body.bytes.size() > kMaxBody;
                return !body.tooLarge;
            });
        }
        handle(req, body, res);
    });
    // Port 0 lets the system choose a free port. A failed bind gives -1 for a fixed port, so one
    // test below covers both ways.
    port_ = options_.port == 0
                ? server->bind_to_any_port("127.0.0.1")
                : (server->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
        return false;
    }
    server->widenBacklog(1024);
    http_ = std::move(server);
    baseUrl_ = "http://127.0.0.1:" + std::to_string(port_) + "/";
    // The context refers to the database, options and throttle of this object and must not outlive
    // it. The address is built from the port actually bound, unless a public one is set.
    ctx_ = std::make_unique<Context>(
        Context{db_, options_, options_.publicUrl.empty() ? baseUrl_ : options_.publicUrl, secret,
                throttle_});
    return true;
}

// Blocks while the server listens, until stop is called or listening fails.
bool Backend::run() {
    return http_ && http_->listen_after_bind();
}

void Backend::stop() {
    if (http_ && http_->is_running()) http_->stop();
}

// Tells three cases apart, because handleApi words them differently: no header leaves the initial
// state, a malformed, unknown or expired token is "invalid", and a match is "valid" and brings the
// user.
Backend::Auth Backend::authenticate(const httplib::Request& req) {
    Auth auth;
    if (!req.has_header("Authorization")) return auth;
    auth.state = "invalid";
    std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0 || header.size() == prefix.size()) return auth;
    // The table holds hashes of tokens, so the presented token is hashed before the lookup.
    std::string hash = crypto::sha256Hex(header.substr(prefix.size()));
    // Expired tokens read as unknown ones: one refusal for the app to recognise.
    const int64_t issuedAfter = nowSeconds() - options_.tokenLifetimeSeconds;
    // The comparison is strict: with a lifetime of 3600 at time 10000, a token created at 6400 is
    // refused and one created at 6401 is accepted.
    std::optional<User> user = db_.read([&](Db& db) -> std::optional<User> {
        Query q = db.query(
            "SELECT u.id, u.role, u.site_id, u.location_id, u.is_admin, u.first_name, "
            "u.last_name, coalesce(u.app_views, '{}'), s.app_views, t.site_id, t.login_id "
            "FROM tokens t JOIN users u ON u.id = t.user_id JOIN sites s ON s.id = u.site_id "
            "WHERE t.token_hash = ? AND t.created > ?",
            hash, issuedAfter);
        if (!q.next()) return std::nullopt;
        User u;
        u.id = q.i64(0);
        u.role = q.text(1);
        u.siteId = q.i64(2);
        u.locationId = q.optI64(3);
        u.isAdmin = q.i64(4) != 0;
        u.firstName = q.text(5);
        u.lastName = q.text(6);
        // The site's views are the base and the user's own replace them key by key: {"a":1,"b":2}
        // with {"b":3} gives {"a":1,"b":3}. Parsing does not throw here; text that is not a JSON
        // object counts as empty for the site and is ignored for the user.
        json views = json::parse(q.text(8), nullptr, false);
        if (!views.is_object()) views = json::object();
        json own = json::parse(q.text(7), nullptr, false);
        if (own.is_object()) views.update(own);
        u.appViews = views;
        // The token's site can differ from the user's own site; handleApi compares the two. A
        // token without a recorded sign-in gets 0.
        u.tokenSiteId = q.i64(9);
        u.tokenLoginId = q.optI64(10).value_or(0);
        return u;
    });
    if (!user) return auth;
    auth.user = std::move(user);
    auth.state = "valid";
    return auth;
}

void Backend::handle(const httplib::Request& req, const Body& body, httplib::Response& res) {
    Fields query = queryOf(req);
    // A body cut off at the limit is not parsed, since its last field could be incomplete.
    Fields form = isFormBody(req) && !body.tooLarge ? parseForm(body.bytes) : Fields{};
    Auth auth = authenticate(req);

    int status = 200;
    const FaultDecision decision = faults_->decide(req.path);
    const Fault fault = decision.fault;
    // The delay holds this worker thread and comes before whatever follows, a normal answer
    // included. The faults below answer in place of the handler, so the call itself changes
    // nothing in the database.
    if (decision.delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(decision.delayMs));
    }
    if (fault == Fault::Drop) {
        // Headers announcing a body go out, but the body never does: the client sees a broken
        // connection. A length rather than chunks: some clients take a chunked reply cut before
        // its first chunk for an empty answer.
        res.set_header("Connection", "close");
        res.set_content_provider(64, "application/json",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        // Goes to the log only, where 0 marks a reply that was not completed.
        status = 0;
    } else if (fault == Fault::Garbage) {
        // The status stays 200, so a client notices this fault only by the type or content of the
        // reply.
        res.set_content("<html><body>Bad Gateway</body></html>", "text/html");
    } else if (fault == Fault::Status500) {
        status = res.status = 500;
        res.set_content("Internal Server Error", "text/plain");
    } else if (req.path.rfind("/api/v1/", 0) == 0) {
        status = handleApi(req, body, res, form, query, auth);
    } else {
        status = handlePage(req, res, form, query, auth);
    }

    if (log_.enabled()) {
        json headers = json::object();
        for (const auto& [name, value] : req.headers) {
            // Header names ignore case, so the comparison must too. The log gets the verdict on
            // the token in place of its text.
            if (strcasecmp(name.c_str(), "Authorization") == 0) {
                headers[name] = auth.state == "valid" ? "valid" : "invalid";
            } else if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                       name == "LOCAL_PORT") {
                continue;
            } else {
                headers[name] = value;
            }
        }
        json line = {{"time", nowSeconds()},
                     {"method", req.method},
                     {"path", req.path},
                     {"query", maskedFields(query)},
                     {"form", maskedFields(form)},
                     {"headers", headers},
                     {"token", auth.state},
                     {"user_id", auth.user ? json(auth.user->id) : json()},
                     {"status", status}};
        // Logs the size of a raw body, not its content. An uploaded file part is held apart from
        // these bytes and is not counted.
        if (!isFormBody(req) && !body.bytes.empty()) line["body_bytes"] = body.bytes.size();
        if (fault != Fault::None) line["fault"] = faultName(fault);
        log_.write(line);
    }
}

int Backend::handleApi(const httplib::Request& req, const Body& body, httplib::Response& res,
                       const Fields& form, const Fields& query, Auth& auth) {
    std::string name = req.path.substr(std::string("/api/v1/").size());
    json reply;
    std::string text;  // the reply written as text instead (the long lists)
    auto it = routes_.find(name);
    // The order of these checks matters: the route is used only after it is known to exist, and
    // the user only after the token has proved valid. Routes for anyone skip the token checks, so
    // even an expired token does not stop them.
    if (req.method != "POST") {
        reply = envelopeFail("Calls under api/v1/ are POST requests.");
    } else if (body.tooLarge) {
        reply = envelopeFail("The request is too large.");
    } else if (it == routes_.end()) {
        reply = envelopeFail("Unknown endpoint " + name + ".");
    } else if (it->second.access != Access::Anyone && auth.state == "none") {
        reply = envelopeFail("Please sign in: the access token is missing.");
    } else if (it->second.access != Access::Anyone && auth.state != "valid") {
        reply = envelopeFail("Your session has expired: the access token is not valid.");
    } else if (it->second.access != Access::Anyone && !it->second.anySite &&
               auth.user->tokenSiteId != auth.user->siteId) {
        // The tokens of a user's other sites act at those sites only.
        reply = envelopeFail("This access token belongs to another site.");
    } else if (it->second.access == Access::Provider && !auth.user->isProvider()) {
        reply = envelopeFail("Only service providers may do this.");
    } else {
        // An upload is passed on with the type named by its own part, not the multipart type of
        // the request.
        std::string bytes = body.file ? body.file->content : body.bytes;
        std::string contentType =
            body.file ? body.file->content_type : req.get_header_value("Content-Type");
        // The call keeps references to form and query, which live in handle until the reply is
        // made.
        Call call(*ctx_, form, query, auth.user, std::move(bytes), std::move(contentType));
        try {
            const Route& route = it->second;
            // A route with Tx::Own runs bare: Call::db throws there until the handler opens a
            // transaction itself.
            auto inTransaction = [&](auto run) {
                return route.tx == Tx::Read    ? call.reading(run)
                       : route.tx == Tx::Write ? call.writing(run)
                                               : run();
            };
            if (route.text) {
                // The envelope as nlohmann writes it: its keys in order, no spaces.
                text = "{\"result\":";
                JsonWriter writer(text);
                inTransaction([&] { route.text(call, writer); });
                // Added only after the transaction has ended without an exception, so a failed
                // commit cannot leave a finished "ok" envelope.
                text += ",\"status\":\"ok\"}";
            } else {
                reply = envelopeOk(inTransaction([&] { return route.handler(call); }));
            }
        } catch (const ApiFailure& e) {
            // A list may have been written halfway. Without clearing it, the test for empty text
            // below would send that fragment in place of the refusal. This handler must also stand
            // first, since ApiFailure is a std::exception too.
            text.clear();
            reply = envelopeFail(e.what());
        } catch (const std::exception& e) {
            // The cause goes to the error output; the client gets a general message without
            // internal details.
            std::cerr << "quillora-server: " << name << " failed: " << e.what() << std::endl;
            text.clear();
            reply = envelopeFail("The server could not complete the request.");
        }
    }
    if (text.empty()) text = dumpJson(reply);
    // Only the envelope decides; the HTTP status stays 200 for refusals too. With the charset
    // named the library leaves the reply uncompressed: it would otherwise use brotli at its
    // slowest setting whenever the client offers it, about 30 s for a list of 10,000 orders.
    // The text is moved, not copied (set_content copies: 65 MB for 50,000 orders).
    res.body = std::move(text);
    res.set_header("Content-Type", "application/json; charset=utf-8");
    return 200;
}

// GET reports the plan in force; POST replaces it first and reports the new one. A text that
// cannot be parsed gets 400 and leaves the old plan in place.
int Backend::controlFaults(const httplib::Request& req, const Fields& form,
                           httplib::Response& res) {
    // Only a caller on this machine may change what the server does.
    if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") {
        res.status = 403;
        res.set_content("The control calls answer loopback callers only.\n", "text/plain");
        return 403;
    }
    if (req.method == "POST") {
        auto it = form.find("faults");
        std::string error;
        std::optional<FaultPlan> plan =
            parseFaults(it == form.end() ? std::string() : it->second, error);
        if (!plan) {
            res.status = 400;
            res.set_content("faults: " + error + "\n", "text/plain");
            return 400;
        }
        faults_->setPlan(*plan);
        std::cerr << "quillora-server: faults now " << describeFaults(*plan) << std::endl;
    }
    res.set_content(describeFaults(faults_->plan()) + "\n", "text/plain");
    return 200;
}

// Tries the addresses in turn and returns the status for the log; what matches none, or comes with
// the wrong method, ends in the 404 at the bottom. The patterns limit the digits so that the
// conversions cannot overflow: at most 2 for stoi and 12 for stoll. They are static, so each is
// compiled once.
int Backend::handlePage(const httplib::Request& req, httplib::Response& res, const Fields& form,
                        const Fields& query, Auth& auth) {
    const std::string& path = req.path;
    std::smatch m;
    static const std::regex logo(R"(^/images/sites/(\d{1,9})/logo\.png$)");
    static const std::regex file(R"(^/uploads/files/(\d{1,12})/([0-9a-f]{1,64})\.(png|jpg)$)");
    static const std::regex tutorial(R"(^/training/page/(\d{1,12})/([0-9a-f]{1,64})(/complete)?$)");
    try {
        // Without the control option this address falls through to the 404 like an unknown one.
        if (options_.control && path == "/control/faults") return controlFaults(req, form, res);
        if (req.method == "GET" && path == "/api/global/getAllGlobals.php") return globals(res);
        if (req.method == "GET" && path == "/api/user/updateUser.php") {
            return legacyUpdateUser(query, auth, res);
        }
        if (req.method == "GET" && path == "/support/chat") return liveChat(res);
        if (req.method == "GET" && path == "/geo/lookup") return geoLookup(query, res);
        static const std::regex tile(R"(^/tiles/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png$)");
        if (req.method == "GET" && std::regex_match(path, m, tile)) {
            return mapTile(std::stoi(m[1]), std::stoll(m[2]), std::stoll(m[3]), res);
        }
        if (req.method == "GET" && (path == "/maps/dir/" || path == "/maps/dir")) {
            return directions(query, res);
        }
        static const std::regex pageSlug(R"(^/pages/([a-z0-9-]{1,40})$)");
        if (req.method == "GET" && std::regex_match(path, m, pageSlug)) return plainPage(m[1], res);
        if (req.method == "GET" && std::regex_match(path, m, logo)) {
            return siteLogo(std::stoll(m[1]), res);
        }
        if (req.method == "GET" && std::regex_match(path, m, file)) {
            return uploadedFile(std::stoll(m[1]), m[2], res);
        }
        // The third group tells the two addresses apart: without "/complete" a GET shows the page
        // and other methods fall through; with it the tutorial is completed.
        if (std::regex_match(path, m, tutorial)) {
            if (req.method == "GET" && !m[3].matched) {
                return tutorialPage(std::stoll(m[1]), m[2], query, res);
            }
            // Web views that cannot post a form may follow the action address instead.
            if (m[3].matched) {
                // The fields come from where the method puts them: the form for POST, the query
                // otherwise.
                return completeTutorial(std::stoll(m[1]), m[2], req.method == "POST" ? form : query,
                                        res);
            }
        }
        if (req.method == "GET" && path == "/") {
            res.set_content("Quillora development backend. The API lives under /api/v1/.\n",
                            "text/plain");
            return 200;
        }
    } catch (const std::exception& e) {
        std::cerr << "quillora-server: " << path << " failed: " << e.what() << std::endl;
        res.status = 500;
        res.set_content("The server could not complete the request.\n", "text/plain");
        return 500;
    }
    res.status = 404;
    res.set_content("Not found\n", "text/plain");
    return 404;
}

}  // namespace qserver
