#pragma once

// The one place where the app's HTTP requests are built, sent and answered. Each client
// (OrdersApi, UserApi, ImageApi) owns an API object; its request ids count from 1 and are shared
// by plain requests, uploads and downloads of that object.
//
// Every answer arrives as a later loop event, never inside the call that started the request:
// network completions come from the HTTP facility, canned replies are delivered 10 ms later, and
// a refused request is posted. Callers store per-request context under the returned id.
//
// Values are plain text: generateBody and the query builders form-encode every key and value, so
// the server receives exactly the text given ("&", "=", "+", "%" and line feeds included).
// Callers must not encode values themselves.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Services/FormCodec.h"
#include "Services/SecretMask.h"
#include "engine/net/Http.h"
#include "engine/rx/Observable.h"

// The two kinds of observable request: a chain request never completes, a final one completes
// after its value.
inline constexpr int CHAIN_REQUEST = 10;
inline constexpr int FINAL_REQUEST = 11;

using RequestId = std::int64_t;
using Headers = engine::net::Headers;

// What an observable request emits.
struct ApiResponse {
    nlohmann::json envelope;
    RequestId id = 0;
};
using ApiObservable = engine::rx::Observable<ApiResponse>;

using TextCallback = std::function<void(const std::string& response, RequestId id)>;
using ApiCallback = std::function<void(const nlohmann::json& reply, RequestId id)>;
// Download result {status 200, dir, path, event} or error record {status -1, errorMessage}.
using DownloadCallback = std::function<void(const nlohmann::json& result, RequestId id)>;

// Bytes of an upload sent so far, of the total (-1 when unknown).
using UploadProgress = std::function<void(std::int64_t sent, std::int64_t total)>;

// The reply text as it came (a network failure as the connection-error record's text), for
// callers that read a long reply their own way: the order lists (OrderBatch), whose replies
// have a cap of their own (the setting list_reply_limit_mb). A caller that keeps what it
// showed on a network failure gives noNetwork, which then runs instead.
struct RawReply {
    std::function<void(const std::string& text, RequestId id)> callback;
    std::function<void(RequestId id)> noNetwork;
};

// What became of a request, for callers that must tell a refusal by the server from a network
// failure, and a failure that surely left nothing on the server from one that may not have
// (the outbox). The request layer judges it from the transfer and the reply, never from texts:
//   Success  a JSON envelope passing the success rule;
//   Refused  any other answer: a failure envelope (the server's message), or an answer that is
//            no JSON object (an error page, HTTP 500; "Unknown error");
//   NotSent  no answer, and the request surely never reached the server (no connection);
//   Unknown  no answer, and it may have reached it: a timeout, a reset, a reply cut short.
struct ApiOutcome {
    enum class Kind { Success, Refused, NotSent, Unknown };
    Kind kind = Kind::NotSent;
    // The decoded reply; the connection-error record after a transfer failure, the "Unknown
    // error" envelope for an answer that is no JSON object.
    nlohmann::json envelope;
    bool ok() const { return kind == Kind::Success; }
    bool networkFailure() const { return kind == Kind::NotSent || kind == Kind::Unknown; }
};
using OutcomeCallback = std::function<void(const ApiOutcome& outcome, RequestId id)>;
// The last argument of an OrdersApi operation that asks for the outcome form.
struct OutcomeReply {
    OutcomeCallback callback;
};

// A file to upload: name, absolute directory and content type ("image/jpeg").
struct FileRecord {
    std::string path;
    std::string dir;
    std::string filetype;
};

// The envelope's success rule: status is the text "ok", the number 200 or the text "200".
bool isSuccessEnvelope(const nlohmann::json& envelope);
// The envelope's message, else msg, else errorMessage (non-empty texts only), else
// "Unknown error".
std::string envelopeFailureText(const nlohmann::json& envelope);
// What the callback form hands over for a reply that is not a JSON object.
nlohmann::json unknownErrorEnvelope();
// {"status": -1, "errorMessage": "Connection Error", "message": "Connection Error"}.
nlohmann::json connectionErrorRecord();

// How the service refuses a token it no longer accepts (expired, revoked, or never valid): a
// failure envelope with exactly this message. The HTTP status tells nothing (the service
// answers refusals with 200), and a refusal of a change has a message of its own, so only this
// whole text counts, not a message that quotes it:
//   {"status": "error", "message": kTokenRefusedText}          -> true
//   {"status": "error", "message": "The order is not yours."}  -> false
//   {"status": "ok", "message": kTokenRefusedText}             -> false
inline constexpr const char* kTokenRefusedText =
    "Your session has expired: the access token is not valid.";
bool isTokenRefusal(const nlohmann::json& envelope);
// Heard (after the caller's own callback) whenever a call that sent a bearer token is refused
// that way: the sign-in state decides what follows. One listener for the app, set at start.
void setTokenRefusedListener(std::function<void()> listener);

class API {
  public:
    API();

    void enableDebug(bool on) { isDebug = on; }
    void printResponseOnly(bool on) { isRspOnly = on; }
    // The last id given out.
    RequestId counter() const { return counter_; }

    // Percent-encoding, as Utils::encodeURL. For addresses and texts that are not form fields.
    static std::string encodeURL(std::string_view text);
    // "Content-Type" form-urlencoded and "Accept-Language" "en-US", replacing earlier values.
    static Headers getHeaders(Headers headers = {});
    // Sets "Authorization" to "Bearer " + token when a non-empty token is given.
    static Headers& addBearerAuth(Headers& headers, const std::optional<std::string>& token);
    // The form body of a field table (formBody).
    static std::string generateBody(const nlohmann::json& fields) { return formBody(fields); }

    RequestId makeRequest(const std::string& url, const std::string& method,
                          const std::string& body, const Headers& headers, TextCallback callback);
    // Callback form: the reply decoded (a failure envelope when it is not a JSON object).
    RequestId makeApiRequest(const std::string& url, const std::string& body,
                             const Headers& headers, ApiCallback callback,
                             const std::string& method = "POST");
    // Observable form: each subscription sends one request (through this object, which must
    // outlive the observable). Emits the envelope on success, otherwise signals its failure text
    // ("Connection Error" for a network failure, "Unknown error" for a reply that is no object).
    ApiObservable makeObservableApiRequest(const std::string& url, const std::string& body,
                                           const Headers& headers,
                                           const std::string& method = "POST",
                                           int kind = FINAL_REQUEST);

    // The outcome form: the reply judged as ApiOutcome says (canned replies included).
    RequestId makeOutcomeRequest(const std::string& url, const std::string& body,
                                 const Headers& headers, OutcomeCallback callback,
                                 const std::string& method = "POST");
    RequestId uploadFileOutcomeRequest(const std::string& url, const FileRecord& file,
                                       const Headers& headers, OutcomeCallback callback,
                                       UploadProgress progress = nullptr);

    // Hears of every reply that came from the server (any status, canned ones not), after its
    // callback: the network is there again (the outbox sends what waits). One listener.
    static void setAnsweredListener(std::function<void()> listener);

    // The form is chosen by the last argument: a callback gives the callback form and the id,
    // a kind (or nothing) gives an observable.
    RequestId makeDiffApiRequest(const std::string& url, const std::string& body,
                                 const Headers& headers, ApiCallback callback,
                                 const std::string& method = "POST") {
        return makeApiRequest(url, body, headers, std::move(callback), method);
    }
    ApiObservable makeDiffApiRequest(const std::string& url, const std::string& body,
                                     const Headers& headers, int kind = FINAL_REQUEST,
                                     const std::string& method = "POST") {
        return makeObservableApiRequest(url, body, headers, method, kind);
    }

    // The file directory/fileName is the body; `body` is not sent. Never answered from shipped
    // data. progress (optional) hears of the bytes sent before the answer arrives.
    RequestId uploadFile(const std::string& url, const std::string& fileName,
                         const std::string& directory, const std::string& method,
                         const std::string& body, const Headers& headers,
                         const std::string& contentType, TextCallback callback,
                         UploadProgress progress = nullptr);
    RequestId uploadFileAPIRequest(const std::string& url, const FileRecord& file,
                                   const std::string& body, const Headers& headers,
                                   const std::string& method, ApiCallback callback,
                                   UploadProgress progress = nullptr);
    ApiObservable uploadFileObservableAPIRequest(const std::string& url, const FileRecord& file,
                                                 const std::string& body, const Headers& headers,
                                                 const std::string& method = "POST",
                                                 int kind = FINAL_REQUEST);
    RequestId makeDiffUploadApiRequest(const std::string& url, const FileRecord& file,
                                       const std::string& body, const Headers& headers,
                                       ApiCallback callback, const std::string& method = "POST") {
        return uploadFileAPIRequest(url, file, body, headers, method, std::move(callback));
    }
    ApiObservable makeDiffUploadApiRequest(const std::string& url, const FileRecord& file,
                                           const std::string& body, const Headers& headers,
                                           int kind = FINAL_REQUEST,
                                           const std::string& method = "POST") {
        return uploadFileObservableAPIRequest(url, file, body, headers, method, kind);
    }

    // Downloads into directory/fileName and reports once, at the end (progress is ignored).
    RequestId downloadFile(const std::string& url, const std::string& method,
                           const std::string& fileName, const std::string& directory,
                           const Headers& headers, DownloadCallback callback);

    bool isDebug = false;
    bool isRspOnly = false;

    // The reply text and what the transfer said of a failure (None for an answer).
    using Completion =
        std::function<void(const std::string& text, engine::net::Failure failure, RequestId id)>;
    // maxBytes caps the reply (0: the default of engine::net::limits()).
    RequestId sendRequest(const std::string& url, const std::string& method,
                          const std::string& body, const Headers& headers, Completion done,
                          std::int64_t maxBytes = 0);

  private:
    RequestId sendUpload(const std::string& url, const FileRecord& file, const std::string& method,
                         const Headers& headers, Completion done, UploadProgress progress);

    RequestId nextId() { return ++counter_; }
    // False (and the refusal logged) when the request would send a password or a bearer token
    // in the clear to a server that is not on loopback.
    static bool credentialsAllowed(const std::string& url, const Headers& headers,
                                   const std::string& body);
    // Hands the final event on; progress events go to progress (when given).
    // sentToken: the call carried a bearer token, so its refusal may be the token's.
    static std::function<void(const engine::net::Event&)> completion(
        Completion done, RequestId id, bool debug, bool responseOnly, bool sentToken,
        UploadProgress progress = nullptr);

    RequestId counter_ = 0;
};
