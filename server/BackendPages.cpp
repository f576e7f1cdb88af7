// Pages and files outside the v1 API: the older GET services, images, tutorial and live-chat
// pages and the geocoding lookup.
#include <algorithm>
#include <cctype>

#include "server/AsciiCase.h"
#include "server/Backend.h"
#include "server/Crypto.h"
#include "server/Png.h"
#include "server/Records.h"

namespace qserver {

using nlohmann::json;

namespace {

// Answers web requests with HTML, JSON, plain text or PNG content: a handler fills the response it
// is given and returns the HTTP status to its caller. Data comes from the database through read or
// write callbacks, which copy what they need into locals before the response is built. Images and
// tutorials are reached by an id plus a signature that is recomputed and compared before the
// database is touched. The tutorial page builds the completion address that the completion handler
// later receives, so both must agree on the signature and the form fields. HTML goes through a
// shared page frame that escapes the title but not the body.
constexpr size_t kPhotoPiece = 64 * 1024;

// Handles one character at a time, so the ampersands it writes are not escaped again. Both kinds
// of quote are replaced as well, which lets the result stand inside a quoted attribute as well as
// in text. Calling it twice on the same text would show the entities to the reader.
std::string htmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Takes the title raw and escapes it here, but inserts the body as it stands because the body is
// markup. Callers must therefore escape each piece of data they put in the body, and must not
// escape the title first.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           htmlEscape(title) +
           "</title><style>body{font-family:sans-serif;margin:24px;color:#333}"
           "h1{color:#0080ff;font-size:1.6em}.done{color:#1a8f3c;font-weight:bold}"
           "button{background:#0080ff;color:#fff;border:0;border-radius:8px;padding:14px 22px;"
           "font-size:1.1em}#complete,.call{position:fixed;left:24px;right:24px;bottom:24px;"
           "height:56px;box-sizing:border-box;text-align:center}.call{display:block;"
           "line-height:56px;border-radius:8px;background:#eef3ff;color:#0060d0;"
           "text-decoration:none;font-weight:bold}.status{background:#d7f5e1;color:#0f5e2c;"
           "padding:10px 14px;border-radius:8px}input{font-size:1.1em;padding:12px;"
           "border:1px solid #bbb;border-radius:8px;width:60%;margin-right:8px}"
           "body{padding-bottom:110px}</style></head>"
           "<body>" +
           body + "</body></html>";
}

// Lower case letters and digits, single spaces: "12 Main St, Springfield IL" and
// "12 Main St Springfield IL" compare equal.
std::string normalizeAddress(const std::string& text) {
    std::string out;
    // Remembers that a separator was seen and writes the space only when another letter or digit
    // follows. Leading and trailing separators thus leave nothing behind, and a run such as comma
    // plus space becomes one space.
    bool space = false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            if (space && !out.empty()) out.push_back(' ');
            out.push_back(lowerAscii(static_cast<char>(c)));
            space = false;
        } else {
            space = true;
        }
    }
    return out;
}

// Returns the status it was given so that a handler can answer and leave in one statement.
int plainText(httplib::Response& res, const std::string& text, int status = 200) {
    res.status = status;
    res.set_content(text, "text/plain");
    return status;
}

// "Mark as complete", the way a real training site does it: the button is the page's script,
// which posts the assignment in the background and writes the result into the page. Browsers
// without scripts (the app's text rendering) get the same post as a plain form.
std::string completionControls(const std::string& action, int64_t owner, int64_t assignmentId) {
    // For owner 7 and assignment 12 this gives user_id=7&assignment_id=12, the same two fields the
    // form without scripts sends. completeTutorial reads user_id from the form and takes the
    // assignment from its own argument.
    const std::string fields =
        "user_id=" + std::to_string(owner) + "&assignment_id=" + std::to_string(assignmentId);
    // The button starts hidden and the script reveals it, so a browser without scripts shows just
    // the plain form. The action is written twice in different contexts: HTML-escaped in the form
    // attribute and as a JSON string literal in the script. Any status outside the 200 range is
    // thrown into the catch branch, which enables the button again and shows the problem text;
    // success replaces the whole actions block, so the button cannot be pressed twice.
    return "<div id=\"actions\"><button type=\"button\" id=\"complete\" hidden>Mark as complete"
           "</button><p id=\"problem\" hidden>Could not save. Please try again.</p><noscript>"
           "<form method=\"post\" action=\"" +
           htmlEscape(action) + "\"><input type=\"hidden\" name=\"user_id\" value=\"" +
           std::to_string(owner) + "\"><input type=\"hidden\" name=\"assignment_id\" value=\"" +
           std::to_string(assignmentId) +
           "\"><button type=\"submit\">Mark as complete</button></form></noscript></div>"
           "<script>(function(){var b=document.getElementById('complete');b.hidden=false;"
           "b.addEventListener('click',function(){b.disabled=true;b.textContent='Saving...';"
           "document.getElementById('problem').hidden=true;fetch(" +
           json(action).dump() +
           ",{method:'POST',headers:{'Content-Type':'application/x-www-form-urlencoded'},"
           "body:" +
           json(fields + "&via=script").dump() +
           "}).then(function(r){if(!r.ok)throw r.status;document.getElementById('actions')."
           "innerHTML='<p class=\"done\" id=\"state\">Completed</p><p>Thank you. You can go "
           "back to the app now.</p>';}).catch(function(){b.disabled=false;"
           "b.textContent='Mark as complete';document.getElementById('problem').hidden=false;});"
           "});})();</script>";
}

}  // namespace

int Backend::globals(httplib::Response& res) {
    json zipcodes = db_.read([&](Db& db) {
        // With no places that have a zip code this stays an empty array, so the field becomes the
        // text [] and not null.
        json list = json::array();
        Query q = db.query(
            "SELECT DISTINCT zipcode FROM places WHERE zipcode IS NOT NULL "
            "ORDER BY zipcode");
        while (q.next()) list.push_back(q.text(0));
        return list;
    });
    json pickupTimes = json::array();
    // The upper bound is exclusive: the list runs from 08:00 to 19:00, twelve whole hours, with a
    // zero put before 8 and 9.
    for (int hour = 8; hour < 20; ++hour) {
        pickupTimes.push_back((hour < 10 ? "0" : "") + std::to_string(hour) + ":00");
    }
    // The list fields are dumped to text first, so they travel as JSON strings that hold JSON, and
    // the reader has to parse them a second time. The record itself is sent inside an array of
    // one.
    json record = {{"id", 1},
                   {"PickupTimes", pickupTimes.dump()},
                   {"Zipcodes", zipcodes.dump()},
                   {"Versions", json::array({"3.0.6"}).dump()},
                   {"QVVersions", json(options_.acceptVersions).dump()},
                   {"SupportPhone", "+1 555 0100"}};
    res.set_content(json::array({record}).dump(), "application/json");
    return 200;
}

// Reports the outcome in the body, not in the status: 1 when a row was changed, 0 for each
// refusal, both with status 200. The checks run before the write, so a refused call opens no write
// transaction.
int Backend::legacyUpdateUser(const Fields& query, const Auth& auth, httplib::Response& res) {
    auto get = [&](const char* key) -> std::string {
        auto it = query.find(key);
        return it == query.end() ? "" : it->second;
    };
    std::optional<int64_t> userId = parseWhole(get("user"));
    // Only columns this service knows may change.
    if (get("column") != "ServiceRadius") return plainText(res, "0");
    // Both ends of the range are allowed: 5 and 30 pass, 4.9 and 30.5 are refused. The optional
    // must be tested before it is read, which the order of the conditions below ensures.
    std::optional<double> radius = parseNumber(get("new"));
    if (!userId || !radius || *radius < 5 || *radius > 30) return plainText(res, "0");
    // The bearer token must be the own site's token of the user being changed.
    if (auth.state != "valid" || !auth.user || auth.user->id != *userId ||
        auth.user->tokenSiteId != auth.user->siteId) {
        return plainText(res, "0");
    }
    const bool changed = db_.write([&](Db& db) {
        db.run("UPDATE users SET service_radius = ? WHERE id = ?", roundMoney(*radius), *userId);
        // SQLite counts a matched row even when the new value equals the old one, so saving the
        // same radius again still answers 1. An id with no row gives 0.
        return db.changes() == 1;
    });
    return plainText(res, changed ? "1" : "0");
}

// Looks in the cache, then draws the logo from the site's colour on a miss. Once a logo is stored,
// this method keeps serving it without reading the colour again, so a later colour change does not
// show through the cached entry. Unknown sites are not cached.
int Backend::siteLogo(int64_t siteId, httplib::Response& res) {
    {
        // Held for the lookup and the copy into the response, then released, so the database read
        // and the drawing do not block requests for other logos.
        std::lock_guard<std::mutex> lock(logoMutex_);
        auto cached = logoCache_.find(siteId);
        if (cached != logoCache_.end()) {
            res.set_content(cached->second, "image/png");
            return 200;
        }
    }
    std::optional<std::string> color = db_.read([&](Db& db) -> std::optional<std::string> {
        Query q = db.query("SELECT color FROM sites WHERE id = ?", siteId);
        if (!q.next()) return std::nullopt;
        return q.text(0);
    });
    if (!color) return plainText(res, "Not found\n", 404);
    std::string png = logoPng(*color);
    {
        std::lock_guard<std::mutex> lock(logoMutex_);
        // Two requests may miss at once and both draw the logo. emplace leaves an existing entry
        // alone, so the later one changes nothing in the map, and each still sends its own copy.
        logoCache_.emplace(siteId, png);
    }
    res.set_content(png, "image/png");
    return 200;
}

int Backend::uploadedFile(int64_t imageId, const std::string& signature, httplib::Response& res) {
    // Checked before the query, and answered like a missing row, so a wrong signature does not
    // reveal whether the image exists.
    if (!crypto::equalConstantTime(signature, imageSignature(*ctx_, imageId))) {
        return plainText(res, "Not found\n", 404);
    }
    struct Stored {
        std::string contentType;
        size_t size = 0;
    };
    std::optional<Stored> stored = db_.read([&](Db& db) -> std::optional<Stored> {
        // Reads the length without the photo's bytes, because the total size must be known before
        // the pieces are sent.
        Query q = db.query("SELECT content_type, length(data) FROM images WHERE id = ?", imageId);
        if (!q.next()) return std::nullopt;
        return Stored{q.text(0), static_cast<size_t>(q.i64(1))};
    });
    if (!stored) return plainText(res, "Not found\n", 404);
    // Sent a piece at a time straight from the database: a caller that reads slowly holds one
    // piece, not a copy of the photo.
    res.set_content_provider(
        stored->size, stored->contentType,
        [this, imageId](size_t offset, size_t length, httplib::DataSink& sink) {
            std::string piece = db_.read([&](Db& db) {
                return db.blobPiece("images", "data", imageId, offset,
                                    std::min(length, kPhotoPiece));
            });
            // Returning false ends the transfer. An empty piece has to do so, since no progress
            // would be made towards the size already announced.
            return !piece.empty() && sink.write(piece.data(), piece.size());
        });
    return 200;
}

int Backend::tutorialPage(int64_t assignmentId, const std::string& signature, const Fields& query,
                          httplib::Response& res) {
    if (!crypto::equalConstantTime(signature, assignmentSignature(*ctx_, assignmentId))) {
        return plainText(res, "Not found\n", 404);
    }
    std::string title, description, body;
    int64_t owner = 0;
    bool complete = false;
    // The columns are copied into the outer variables inside the callback, while the query is
    // still on its row. They keep their initial values when no row is found, and the method then
    // leaves with 404.
    const bool found = db_.read([&](Db& db) {
        Query q = db.query(
            "SELECT t.title, t.description, t.body, a.user_id, a.is_complete FROM assignments a "
            "JOIN tutorials t ON t.id = a.tutorial_id WHERE a.id = ?",
            assignmentId);
        if (!q.next()) return false;
        title = q.text(0);
        description = q.text(1);
        body = q.text(2);
        owner = q.i64(3);
        complete = q.i64(4) != 0;
        return true;
    });
    if (!found) return plainText(res, "Not found\n", 404);
    auto get = [&](const char* key) -> std::string {
        auto it = query.find(key);
        return it == query.end() ? "" : it->second;
    };
    std::optional<int64_t> user = parseWhole(get("user_id"));
    std::optional<int64_t> assignment = parseWhole(get("assignment_id"));
    // The two parameters are optional here: one that does not parse is skipped, while one that
    // does must match the stored owner or the assignment in the path. completeTutorial is stricter
    // and demands the user.
    if ((user && *user != owner) || (assignment && *assignment != assignmentId)) {
        res.status = 403;
        res.set_content(page("Tutorial", "<p>This tutorial is assigned to another provider.</p>"),
                        "text/html");
        return 403;
    }
    // The app says what it believes; the server's record wins when they differ.
    bool appThinksComplete = get("is_complete") == "1";
    std::string html = "<h1>" + htmlEscape(title) + "</h1><p>" + htmlEscape(description) +
                       "</p><div class=\"content\">" + htmlEscape(body) + "</div>";
    if (complete) {
        html += "<p class=\"done\" id=\"state\">Completed</p>";
    } else {
        if (appThinksComplete) html += "<p id=\"note\">Not completed yet.</p>";
        // The base address must end in a slash, because the path is appended directly. The
        // signature just verified is reused, so completeTutorial can check it against the same
        // assignment id.
        html += completionControls(ctx_->baseUrl + "training/page/" + std::to_string(assignmentId) +
                                       "/" + signature + "/complete",
                                   owner, assignmentId);
    }
    res.set_content(page(title, html), "text/html");
    return 200;
}

// Checks the signature, then the owner, and marks the assignment inside one write transaction, so
// the row cannot change between check and update. The script on the tutorial page looks only at
// the status; the HTML answer serves the plain form.
int Backend::completeTutorial(int64_t assignmentId, const std::string& signature,
                              const Fields& form, httplib::Response& res) {
    if (!crypto::equalConstantTime(signature, assignmentSignature(*ctx_, assignmentId))) {
        return plainText(res, "Not found\n", 404);
    }
    auto it = form.find("user_id");
    std::optional<int64_t> user = it == form.end() ? std::nullopt : parseWhole(it->second);
    std::string title;
    const int status = db_.write([&](Db& db) {
        {
            Query q = db.query(
                "SELECT a.user_id, t.title FROM assignments a JOIN tutorials t "
                "ON t.id = a.tutorial_id WHERE a.id = ?",
                assignmentId);
            if (!q.next()) return 404;
            // A missing or unreadable user_id is refused just like a wrong one. Both early returns
            // come before the update, so nothing has been written.
            if (!user || *user != q.i64(0)) return 403;
            title = q.text(1);
        }
        // coalesce keeps the first completion time: posting again succeeds with 200 but leaves the
        // earlier completed_on in place.
        db.run(
            "UPDATE assignments SET is_complete = 1, completed_on = coalesce(completed_on, ?) "
            "WHERE id = ?",
            nowSeconds(), assignmentId);
        return 200;
    });
    if (status == 404) return plainText(res, "Not found\n", 404);
    if (status == 403) {
        res.status = 403;
        res.set_content(page("Tutorial", "<p>This tutorial is assigned to another provider.</p>"),
                        "text/html");
        return 403;
    }
    res.set_content(page(title, "<h1>" + htmlEscape(title) +
                                    "</h1><p class=\"done\" id=\"state\">Completed</p>"
                                    "<p>Thank you. You can go back to the app now.</p>"),
                    "text/html");
    return 200;
}

// Messages stay in the browser: the submit handler prevents the form from being sent and adds the
// text to the transcript itself. Storage access is wrapped in try blocks because browsers can
// throw when storage is disabled, and the page should keep working then. Text is set through
// textContent, so typed markup is shown as characters.
int Backend::liveChat(httplib::Response& res) {
    // The connection line and the transcript are the page's script at work: without scripts
    // the page only greets. Like a real chat it keeps a session cookie and the transcript in
    // the browser's storage, for a day.
    res.set_content(
        page(
            "Live chat",
            "<h1>Live chat</h1><p id=\"greeting\">Hi! A support agent will be with you "
            "shortly.</p><p id=\"connection\" class=\"status\" hidden></p><div "
            "id=\"transcript\"></div><form id=\"send\"><input id=\"message\" "
            "placeholder=\"Type a message\"><button>Send</button></form><a class=\"call\" "
            "href=\"tel:+15550100\">Call support instead</a><script>(function(){"
            "var c=document.getElementById('connection');c.textContent='Connected: you are "
            "first in line.';c.hidden=false;document.cookie='chat_session='+Date.now()+"
            "';max-age=86400;path=/';var t=document.getElementById('transcript');"
            "try{t.textContent=localStorage.getItem('chat_transcript')||'';}catch(e){}"
            "document.getElementById('send').addEventListener("
            "'submit',function(e){e.preventDefault();var m=document.getElementById('message');"
            "if(!m.value)return;var p=document.createElement('p');p.textContent='You: '+m.value;"
            "t.appendChild(p);m.value='';try{localStorage.setItem('chat_transcript',t.textContent);"
            "}catch(e){}});})();</script>"),
        "text/html");
    return 200;
}

int Backend::directions(const Fields& query, httplib::Response& res) {
    auto get = [&](const char* key) -> std::string {
        auto it = query.find(key);
        return it == query.end() ? "" : it->second;
    };
    // An absent origin and an empty one are treated alike. The destination has no such default and
    // is shown empty when not given.
    std::string from = get("origin").empty() ? "your location" : get("origin");
    std::string html = "<h1>Directions</h1><p>From <b id=\"origin\">" + htmlEscape(from) +
                       "</b></p><p>To <b id=\"destination\">" + htmlEscape(get("destination")) +
                       "</b></p>";
    res.set_content(page("Directions", html), "text/html");
    return 200;
}

// Stand-ins for the product's web pages (welcome, demo request, supply shops) in development.
int Backend::plainPage(const std::string& slug, httplib::Response& res) {
    // The slug is passed raw as the title because page escapes it, while the copy in the body is
    // escaped here.
    res.set_content(page(slug, "<h1>" + htmlEscape(slug) +
                                   "</h1><p>This page stands in for the product's web page of "
                                   "that name while developing.</p>"),
                    "text/html");
    return 200;
}

int Backend::mapTile(int z, int64_t x, int64_t y, httplib::Response& res) {
    // A zoom level has two to the power z tiles per side: z 3 gives 8, so x and y run from 0 to 7.
    // The cap at 30 keeps the shift within range for a huge z, which the next line then rejects.
    // Expects z, x and y to be zero or more.
    const int64_t tiles = int64_t{1} << std::min(z, 30);
    if (z > 19 || x >= tiles || y >= tiles) return plainText(res, "Not found\n", 404);
    // Set after the range check, so the 404 answer does not carry the one-day cache time.
    res.set_header("Cache-Control", "max-age=86400");
    res.set_content(mapTilePng(z, x, y), "image/png");
    return 200;
}

// Normalizes the wanted address and each stored one the same way, then prefers an exact match and
// falls back to the first loose one. Errors are JSON here, unlike the plain text of the other
// handlers. An address made only of punctuation normalizes to nothing and counts as missing.
int Backend::geoLookup(const Fields& query, httplib::Response& res) {
    auto it = query.find("address");
    std::string wanted = it == query.end() ? "" : normalizeAddress(it->second);
    auto fail = [&](int status, const std::string& message) {
        res.status = status;
        res.set_content(json{{"error", message}}.dump(), "application/json");
        return status;
    };
    if (wanted.empty()) return fail(400, "Missing address.");
    using Point = std::pair<double, double>;
    std::optional<Point> found = db_.read([&](Db& db) -> std::optional<Point> {
        // Both halves must list the same columns in the same order, since the loop reads them by
        // position: 0 to 4 are the address parts, 5 and 6 the coordinates. The filter on latitude
        // applies to the second half alone.
        Query q = db.query(
            "SELECT address, address2, city, state, zipcode, latitude, longitude FROM places "
            "UNION ALL SELECT address, address2, city, state, zipcode, latitude, longitude "
            "FROM addresses WHERE latitude IS NOT NULL");
        std::optional<Point> loose;
        while (q.next()) {
            std::string street = normalizeAddress(q.text(0));
            std::string zip = normalizeAddress(q.text(4));
            std::string full;
            for (int col = 0; col < 5; ++col) {
                std::string part = normalizeAddress(q.text(col));
                // One-letter parts are left out of the app's address texts too.
                if (part.size() <= 1) continue;
                if (!full.empty()) full += ' ';
                full += part;
            }
            // Returns at once, so an exact match wins even if a loose candidate was kept from an
            // earlier row.
            if (full == wanted) return Point(q.f64(5), q.f64(6));
            // Accepts a text that begins with the stored street and contains its zip code. A
            // search for 12 Main St Apt 4 Springfield 62701 thus finds the row 12 Main St,
            // Springfield, IL, 62701, though the full texts differ. The empty checks are needed
            // because an empty street or zip would match any text.
            if (!loose && !street.empty() && wanted.rfind(street, 0) == 0 && !zip.empty() &&
                wanted.find(zip) != std::string::npos) {
                loose = Point(q.f64(5), q.f64(6));
            }
        }
        return loose;
    });
    if (found) {
        res.set_content(json{{"latitude", found->first}, {"longitude", found->second}}.dump(),
                        "application/json");
        return 200;
    }
    return fail(404, "Address not found.");
}

}  // namespace qserver
