/*
 * Sends HTTP requests, uploads and downloads, and hands each reply back in the form the caller
 * asked for: text, decoded envelope, judged outcome or observable. Plain requests meet in
 * sendRequest and uploads in sendUpload; both take an id, check the credentials and give the HTTP
 * facility a handler built by completion. Small adapters wrap the caller's callback, so that
 * handler knows only the Completion form. After the caller has its reply, completion tells the
 * token and answered listeners, which all API objects share; ids and debug flags belong to one
 * object. Downloads have a handler of their own and reach neither listener.
 */
#include "Services/API.h"

#include "Services/RequestCorrector.h"
#include "config.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace {

constexpr double kCannedDelayMs = 10;

// The callback form's decoding: anything but a JSON object becomes a failure envelope.
nlohmann::json decodeReply(const std::string& text) {
    // Valid JSON that is no object, such as a list or a bare number, fails here too, so the
    // receiver can look up keys without testing the type.
    engine::json::Decoded decoded = engine::json::decode(text);
    if (!decoded.ok || !decoded.value.is_object()) return unknownErrorEnvelope();
    return std::move(decoded.value);
}

ApiCallback decodingCallback(ApiCallback callback) {
    // The callback moves into the closure because the reply comes after the starting call has
    // returned. An empty callback is allowed and spares the decoding.
    return [callback = std::move(callback)](const std::string& text, RequestId id) {
        if (callback) callback(decodeReply(text), id);
    };
}

// What an observable request does with the reply text.
std::function<void(const std::string&, RequestId)> observing(
    const engine::rx::Observer<ApiResponse>& observer, int kind) {
    // The observer is captured as a copy: the reference ends with the subscribing call, the
    // request does not.
    return [observer, kind](const std::string& text, RequestId id) {
        nlohmann::json envelope = decodeReply(text);
        // A network failure needs no case of its own: it arrives as the text of the
        // connection-error record, whose status -1 fails the success rule, and the observer gets
        // "Connection Error".
        if (!isSuccessEnvelope(envelope)) {
            observer.error(envelopeFailureText(envelope));
            return;
        }
        observer.next(ApiResponse{std::move(envelope), id});
        if (kind == FINAL_REQUEST) observer.completed();
    };
}

std::function<void()> answeredListener;

// Runs fn as a later event on the current loop.
void later(double delayMs, std::function<void()> fn) {
    // Zero or less is posted instead of timed. Either way fn runs after the caller has returned,
    // so the caller can store its context under the id first.
    if (delayMs > 0)
        engine::loop().setTimeout(delayMs, std::move(fn));
    else
        engine::loop().post(std::move(fn));
}

}  // namespace

bool isSuccessEnvelope(const nlohmann::json& envelope) {
    if (!envelope.is_object()) return false;
    auto it = envelope.find("status");
    if (it == envelope.end()) return false;
    // Text and number are compared apart: "ok" and "200" pass as texts, 200 and 200.0 as numbers.
    // The text "OK", true and null all fail.
    if (it->is_string()) return *it == "ok" || *it == "200";
    if (it->is_number()) return it->get<double>() == 200;
    return false;
}

std::string envelopeFailureText(const nlohmann::json& envelope) {
    if (envelope.is_object()) {
        // An empty or non-text value does not end the search: {"message": "", "msg": "Closed"}
        // gives "Closed".
        for (const char* key : {"message", "msg", "errorMessage"}) {
            auto it = envelope.find(key);
            if (it != envelope.end() && it->is_string() &&
                !it->get_ref<const std::string&>().empty())
                return it->get<std::string>();
        }
    }
    return "Unknown error";
}

nlohmann::json unknownErrorEnvelope() {
    return {{"status", -1}, {"message", "Unknown error"}};
}

nlohmann::json connectionErrorRecord() {
    // The text stands under both keys for readers of either one. The status -1 keeps the record
    // from ever passing isSuccessEnvelope.
    return {{"status", -1}, {"errorMessage", "Connection Error"}, {"message", "Connection Error"}};
}

bool isTokenRefusal(const nlohmann::json& envelope) {
    if (!envelope.is_object() || isSuccessEnvelope(envelope)) return false;
    auto it = envelope.find("message");
    // The comparison is exact: a trailing space or another letter case makes it an ordinary
    // failure.
    return it != envelope.end() && it->is_string() && *it == kTokenRefusedText;
}

namespace {
std::function<void()>& tokenRefusedListener() {
    // Built on first use, so the listener can be set before this file's other globals are
    // initialized.
    static std::function<void()> listener;
    return listener;
}

// The refusal is a short envelope: a longer reply is not decoded a second time to look.
bool refusesToken(const std::string& reply) {
    constexpr std::size_t kLongestRefusal = 512;
    // The cheap tests come first, so most replies are never parsed here. The search runs on raw
    // JSON, so kTokenRefusedText must hold no character that JSON escapes, such as a quote or a
    // backslash. A hit is not yet a refusal: the text may sit in a successful reply or inside a
    // longer message, which isTokenRefusal sorts out.
    if (reply.size() > kLongestRefusal || reply.find(kTokenRefusedText) == std::string::npos)
        return false;
    engine::json::Decoded decoded = engine::json::decode(reply);
    return decoded.ok && isTokenRefusal(decoded.value);
}
}  // namespace

void setTokenRefusedListener(std::function<void()> listener) {
    // Replaces the earlier listener. An empty function turns the notice off, since completion
    // tests it before calling.
    tokenRefusedListener() = std::move(listener);
}

API::API() {
    RequestCorrector::getInstance();
}

std::string API::encodeURL(std::string_view text) {
    return Utils::encodeURL(text);
}

// Works on a copy, so the caller's own headers stay as they were.
Headers API::getHeaders(Headers headers) {
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    headers["Accept-Language"] = "en-US";
    return headers;
}

Headers& API::addBearerAuth(Headers& headers, const std::optional<std::string>& token) {
    // Without a usable token the headers are left alone, an Authorization entry already present
    // included. The returned reference is the caller's own object, for chaining.
    if (token && !token->empty()) headers["Authorization"] = "Bearer " + *token;
    return headers;
}

bool API::credentialsAllowed(const std::string& url, const Headers& headers,
                             const std::string& body) {
    const bool token = headers.count("Authorization") > 0;
    const bool password = bodyHasPassword(body);
    // A call with neither secret passes whatever its address. With both present, the log line
    // names the password only.
    if ((!token && !password) || config::secureEnough(url)) return true;
    engine::log::line(std::string("Refused to send ") + (password ? "a password" : "a token") +
                      " in the clear to " + url +
                      ": the address is plain http and not loopback (set allow_cleartext to "
                      "allow it)");
    return false;
}

std::function<void(const engine::net::Event&)> API::completion(Completion done, RequestId id,
                                                               bool debug, bool responseOnly,
                                                               bool sentToken,
                                                               UploadProgress progress) {
    // The flags are copied when the request is sent, so switching debug on later does not affect a
    // transfer under way. Nothing here refers to the API object, so the handler still works if
    // that object is gone when the reply comes.
    return [done = std::move(done), id, debug, responseOnly, sentToken,
            progress = std::move(progress)](const engine::net::Event& event) {
        // Earlier phases only feed progress. Returning here keeps done from hearing of a transfer
        // that is still running.
        if (event.phase != engine::net::Phase::Ended) {
            if (progress) progress(event.bytesTransferred, event.bytesEstimated);
            return;
        }
        if (debug) {
            if (responseOnly) {
                engine::log::line("GOT: " + maskedText(event.response));
            } else {
                // Only this JSON copy is masked; done below still gets the reply unaltered.
                nlohmann::json e = engine::net::toJson(event);
                e["response"] = maskedText(event.response);
                e["responseHeaders"] = maskedJson(std::move(e["responseHeaders"]));
                engine::log::line("GOT: " + engine::json::encode(e));
            }
        }
        // No reply came, so neither listener is told. The caller gets the failure twice: as a JSON
        // record that the decoding forms read like any reply, and as event.failure for the outcome
        // form.
        if (event.isError) {
            engine::log::line("Network error: " + event.response);
            if (done) done(engine::json::encode(connectionErrorRecord()), event.failure, id);
            return;
        }
        if (done) done(event.response, engine::net::Failure::None, id);
        // The caller has already handled its reply when the listener changes any shared state.
        // Testing sentToken first spares the search for calls that carried no token. The listener
        // is called through a copy, so it may be replaced while it runs.
        if (sentToken && refusesToken(event.response))
            if (auto listener = tokenRefusedListener()) listener();
        // Assigning to a std::function while it runs destroys the closure being executed, so the
        // call goes through a copy.
        if (answeredListener) {
            auto heard = answeredListener;  // may replace itself
            heard();
        }
    };
}

namespace {
// A refused call ends like a network failure that never left, as a later event.
void refuseLater(const API::Completion& done, RequestId id) {
    // Captures copies, since the caller's frame is gone when the loop runs this. The text equals
    // that of a network error; only NotSent tells the outcome form that nothing went out.
    later(0, [done, id] {
        if (done)
            done(engine::json::encode(connectionErrorRecord()), engine::net::Failure::NotSent, id);
    });
}

API::Completion textOnly(TextCallback callback) {
    // Drops the failure kind: users of the text form see a network failure only as the
    // connection-error record.
    return [callback = std::move(callback)](const std::string& text, engine::net::Failure,
                                            RequestId id) {
        if (callback) callback(text, id);
    };
}

ApiOutcome outcomeOf(const std::string& text, engine::net::Failure failure) {
    ApiOutcome out;
    // Tested before the text, because a failed transfer brings the connection-error record, which
    // would decode as an object and be judged Refused.
    if (failure != engine::net::Failure::None) {
        // NotSent is given only when the transfer says so. Any other failure becomes Unknown, so a
        // caller does not take a request that may have arrived for one that never left.
        out.kind = failure == engine::net::Failure::NotSent ? ApiOutcome::Kind::NotSent
                                                            : ApiOutcome::Kind::Unknown;
        out.envelope = connectionErrorRecord();
        return out;
    }
    engine::json::Decoded decoded = engine::json::decode(text);
    // An answer, but none the server's API gives: it failed as a refusal does.
    if (!decoded.ok || !decoded.value.is_object()) {
        out.kind = ApiOutcome::Kind::Refused;
        out.envelope = unknownErrorEnvelope();
        return out;
    }
    // Moved first and judged in its new place; decoded.value must not be read after this.
    out.envelope = std::move(decoded.value);
    out.kind =
        isSuccessEnvelope(out.envelope) ? ApiOutcome::Kind::Success : ApiOutcome::Kind::Refused;
    return out;
}

API::Completion judging(OutcomeCallback callback) {
    return [callback = std::move(callback)](const std::string& text, engine::net::Failure failure,
                                            RequestId id) {
        if (callback) callback(outcomeOf(text, failure), id);
    };
}
}  // namespace

void API::setAnsweredListener(std::function<void()> listener) {
    answeredListener = std::move(listener);
}

RequestId API::makeRequest(const std::string& url, const std::string& method,
                           const std::string& body, const Headers& headers, TextCallback callback) {
    return sendRequest(url, method, body, headers, textOnly(std::move(callback)));
}

RequestId API::sendRequest(const std::string& url, const std::string& method,
                           const std::string& body, const Headers& headers, Completion done,
                           std::int64_t maxBytes) {
    // Taken before any early return, so canned and refused calls use up an id as well.
    const RequestId id = nextId();
    if (isDebug) engine::log::line("SENT: " + url + " " + method + " " + maskedBody(body));
    // Looked up before the credentials check, as a canned reply sends nothing to the url. It
    // counts as an answer (Failure::None) but bypasses completion, so neither listener hears of
    // it.
    if (std::optional<std::string> data = RequestCorrector::getInstance().tryCorrect(url, method)) {
        if (isDebug) engine::log::line("Corrected: " + maskedText(*data));
        later(kCannedDelayMs, [done = std::move(done), data = std::move(*data), id] {
            if (done) done(data, engine::net::Failure::None, id);
        });
        return id;
    }
    if (!credentialsAllowed(url, headers, body)) {
        refuseLater(done, id);
        return id;
    }
    engine::net::Request request;
    request.method = method;
    request.url = url;
    request.headers = headers;
    request.body = body;
    request.maxBytes = maxBytes;
    // Must be read before the request is moved away in the next statement.
    const bool sentToken = request.headers.count("Authorization") > 0;
    engine::net::request(std::move(request),
                         completion(std::move(done), id, isDebug, isRspOnly, sentToken));
    return id;
}

RequestId API::makeApiRequest(const std::string& url, const std::string& body,
                              const Headers& headers, ApiCallback callback,
                              const std::string& method) {
    // Decoding sits on top of the text form, so canned replies and refused calls pass through
    // decodeReply too.
    return makeRequest(url, method, body, headers, decodingCallback(std::move(callback)));
}

RequestId API::makeOutcomeRequest(const std::string& url, const std::string& body,
                                  const Headers& headers, OutcomeCallback callback,
                                  const std::string& method) {
    // Goes to sendRequest directly: makeRequest would drop the failure kind that outcomeOf needs.
    return sendRequest(url, method, body, headers, judging(std::move(callback)));
}

ApiObservable API::makeObservableApiRequest(const std::string& url, const std::string& body,
                                            const Headers& headers, const std::string& method,
                                            int kind) {
    return ApiObservable::create(
        [this, url, body, headers, method, kind](const engine::rx::Observer<ApiResponse>& o) {
            makeRequest(url, method, body, headers, observing(o, kind));
        });
}

RequestId API::uploadFile(const std::string& url, const std::string& fileName,
                          const std::string& directory, const std::string& method,
                          const std::string& /*body*/, const Headers& headers,
                          const std::string& contentType, TextCallback callback,
                          UploadProgress progress) {
    // The braces follow the field order path, dir, filetype. All three are texts, so a swap would
    // still compile.
    return sendUpload(url, FileRecord{fileName, directory, contentType}, method, headers,
                      textOnly(std::move(callback)), std::move(progress));
}

RequestId API::sendUpload(const std::string& url, const FileRecord& file, const std::string& method,
                          const Headers& headers, Completion done, UploadProgress progress) {
    const RequestId id = nextId();
    // No form body goes with an upload, so only an Authorization header can cause a refusal.
    if (!credentialsAllowed(url, headers, {})) {
        refuseLater(done, id);
        return id;
    }
    engine::net::Upload upload;
    upload.method = method;
    upload.url = url;
    upload.headers = headers;
    upload.contentType = file.filetype;
    // With dir "/data" and path "a.jpg" this is "/data/a.jpg"; with an empty dir the path is used
    // as it stands.
    upload.filePath = file.dir.empty() ? file.path : file.dir + "/" + file.path;
    const bool sentToken = upload.headers.count("Authorization") > 0;
    engine::net::upload(std::move(upload), completion(std::move(done), id, isDebug, isRspOnly,
                                                      sentToken, std::move(progress)));
    return id;
}

RequestId API::uploadFileOutcomeRequest(const std::string& url, const FileRecord& file,
                                        const Headers& headers, OutcomeCallback callback,
                                        UploadProgress progress) {
    return sendUpload(url, file, "POST", headers, judging(std::move(callback)),
                      std::move(progress));
}

RequestId API::uploadFileAPIRequest(const std::string& url, const FileRecord& file,
                                    const std::string& body, const Headers& headers,
                                    const std::string& method, ApiCallback callback,
                                    UploadProgress progress) {
    return uploadFile(url, file.path, file.dir, method, body, headers, file.filetype,
                      decodingCallback(std::move(callback)), std::move(progress));
}

ApiObservable API::uploadFileObservableAPIRequest(const std::string& url, const FileRecord& file,
                                                  const std::string& body, const Headers& headers,
                                                  const std::string& method, int kind) {
    return ApiObservable::create(
        [this, url, file, body, headers, method, kind](const engine::rx::Observer<ApiResponse>& o) {
            // No progress callback is given, so a subscriber hears only of the end.
            uploadFile(url, file.path, file.dir, method, body, headers, file.filetype,
                       observing(o, kind));
        });
}

RequestId API::downloadFile(const std::string& url, const std::string& method,
                            const std::string& fileName, const std::string& directory,
                            const Headers& headers, DownloadCallback callback) {
    const RequestId id = nextId();
    // Unlike connectionErrorRecord this has no message key, so readers must look under
    // errorMessage.
    const nlohmann::json errorRecord = {{"status", -1}, {"errorMessage", "Connection Error"}};
    if (!credentialsAllowed(url, headers, {})) {
        later(0, [callback, errorRecord, id] {
            if (callback) callback(errorRecord, id);
        });
        return id;
    }
    engine::net::Download download;
    download.method = method;
    download.url = url;
    download.headers = headers;
    download.directory = directory;
    download.fileName = fileName;
    // A local copy keeps the handler from needing this object when the transfer ends.
    const bool debug = isDebug;
    engine::net::download(
        std::move(download), [callback = std::move(callback), id, debug, errorRecord, directory,
                              fileName](const engine::net::Event& event) {
            if (debug)
                engine::log::line("DOWNLOADED: " +
                                  engine::json::encode(maskedJson(engine::net::toJson(event))));
            // An error event is reported whatever its phase; of the others only Ended goes
            // further.
            if (event.isError) {
                engine::log::line("Network error: " + event.response);
                if (callback) callback(errorRecord, id);
                return;
            }
            if (event.phase != engine::net::Phase::Ended) return;
            if (callback) {
                // The 200 is set here, not read from the server's reply. What the transfer itself
                // reported is under event.
                callback({{"status", 200},
                          {"dir", directory},
                          {"path", fileName},
                          {"event", engine::net::toJson(event)}},
                         id);
            }
        });
    return id;
}
