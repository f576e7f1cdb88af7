#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The HTTP facility: plain requests, file uploads and downloads into a file. Every event is
// delivered on the engine's loop as a later event, so a listener never runs before the call
// that started the request has returned (callers store per-request context under the id).
//
// Events: a request gets one "ended" event. An upload gets "progress" events as its bytes go
// out (bytesTransferred of bytesEstimated sent), then one "ended". A download gets "began",
// then "progress" as bytes arrive, then one "ended". A network failure (refused, timed out, reset,
// unsupported address, past a limit) is one "ended" event with isError set and the reason as
// response; an HTTP status of any kind (404, 500) is an answer, not an error. Cookies are neither
// kept nor sent. A cancelled request delivers nothing more.
//
// Redirects are followed for GET only, at most kMaxRedirects of them, each to http or https and
// never from https down to http (a redirect that breaks this fails the transfer). Credentials
// (the "Authorization", "Proxy-Authorization" and "Cookie" headers) go to the origin (scheme,
// host and port) of the address asked for only: once a redirect leaves it, the transfer goes on
// without them, so a token never reaches a site it was not meant for.
//
// Limits: every transfer ends within its deadline, counted from the call over the whole transfer
// (connecting, sending, every redirect and every byte of the reply), however slowly the bytes
// trickle in; and keeps at most its byte cap (the reply of a request or an upload, the file of a
// download). Past either it fails ("Request timed out", "The reply is larger than allowed") as
// soon as it is known (a larger announced length fails before any byte is read), and what it had
// read is dropped. Besides, a transfer fails after timeoutMs without any data moving.
//
// Transfers go through Qt's network stack, so completions arrive while the runtime pumps Qt
// events; tests and the headless runtime can install an in-process responder instead.
namespace engine::net {

using RequestId = std::uint64_t;
// Sent as given, so callers use one spelling per header name.
using Headers = std::map<std::string, std::string>;

// Without a timeout of its own a transfer fails after this long without any data moving.
inline constexpr int kDefaultTimeoutMs = 30000;
inline constexpr int kMaxRedirects = 10;

// What a transfer that names no limit of its own gets (a deployment setting of the app).
struct Limits {
    int requestDeadlineMs = kDefaultTimeoutMs;         // the whole of a request
    int fileDeadlineMs = 300000;                       // the whole of an upload or a download
    std::int64_t replyBytes = std::int64_t{32} << 20;  // a request's or an upload's reply
    std::int64_t fileBytes = std::int64_t{64} << 20;   // a download's file
};
// Applies to transfers started from now on; values that are not positive keep their default.
void setLimits(const Limits& limits);
const Limits& limits();

// Caps the timeout of every transfer started from now on, web pages included (a deployment
// setting of the app; 0, the default, leaves each transfer its own). effectiveTimeoutMs gives
// what a transfer asking for requestedMs gets (0 asks for none).
void setTimeoutCapMs(int ms);
int effectiveTimeoutMs(int requestedMs);

enum class Phase { Began, Progress, Ended };
const char* phaseName(Phase phase);  // "began", "progress", "ended"

// What a network failure tells of the request. NotSent: it surely never reached the server (no
// connection could be made, the host is unknown, the address or the file was refused here).
// Unknown: it may have (a timeout, a connection reset or a reply cut short once the request was
// on its way), so a change may have been made on the server although no answer came.
enum class Failure { None, NotSent, Unknown };
const char* failureName(Failure failure);  // "none", "not_sent", "unknown"

struct Event {
    RequestId requestId = 0;
    std::string url;
    Phase phase = Phase::Ended;
    bool isError = false;
    Failure failure = Failure::None;  // set with isError
    int status = -1;                  // HTTP status; -1 while none arrived
    std::string response;             // reply text (requests, uploads); the reason when isError
    Headers responseHeaders;
    std::int64_t bytesTransferred = 0;
    std::int64_t bytesEstimated = -1;  // total expected, -1 when unknown
    std::string filePath;              // downloads: the file written
};
// The event as a table ("name", "phase", "isError", "status", "response", ...), for logs.
nlohmann::json toJson(const Event& event);

using Listener = std::function<void(const Event&)>;

// In each kind of transfer, deadlineMs and maxBytes of 0 take the default of limits().
struct Request {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
    int timeoutMs = kDefaultTimeoutMs;  // without data moving; 0: none
    int deadlineMs = 0;                 // the whole transfer
    std::int64_t maxBytes = 0;          // the reply
};

// The file is the body. contentType replaces any "Content-Type" among the headers.
struct Upload {
    std::string method = "POST";
    std::string url;
    Headers headers;
    std::string contentType;
    std::string filePath;
    int timeoutMs = kDefaultTimeoutMs;
    int deadlineMs = 0;         // sending the file and reading the reply
    std::int64_t maxBytes = 0;  // the reply
};

// Writes the reply into directory/fileName (fileName must pass storage::isSafeName; missing
// folders are made). The file is replaced only once the whole reply has arrived; after a
// network failure an earlier file of that name is left as it was. The reply is written
// whatever its HTTP status; the final event's status tells.
struct Download {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string directory;
    std::string fileName;
    int timeoutMs = kDefaultTimeoutMs;
    int deadlineMs = 0;
    std::int64_t maxBytes = 0;  // the file
};

// Opens a connection to the host of `url` before the first request to it (at start, with the
// service's address), so that request finds it made: the TCP connection and, for https, the
// TLS handshake, two or three round trips on a phone's network. For https it also loads the
// secure layer on a thread of its own (about 10 ms); https transfers asked for meanwhile go,
// in order, once it has loaded. Nothing for an address a request would refuse, nor while a
// responder replaces the network.
void preconnect(const std::string& url);

RequestId request(Request request, Listener listener);
RequestId upload(Upload upload, Listener listener);
RequestId download(Download download, Listener listener);
// Stops a request; its listener is not called again. False when it had already ended.
bool cancel(RequestId id);
// Cancels every request (runtime shutdown, end of a test).
void cancelAll();
// Requests whose final event has not been delivered yet.
std::size_t inFlightCount();

// In-process responder: a function from request to reply that replaces the network (tests,
// headless runs without a server). It is called on the loop as a later event and its reply is
// delivered delayMs after that; the limits hold as on the network (a reply later than the
// deadline fails at the deadline, a longer one than the cap fails).
struct Sent {
    enum class Kind { Request, Upload, Download };
    Kind kind = Kind::Request;
    std::string method;
    std::string url;
    Headers headers;   // an upload's content type included
    std::string body;  // an upload's file bytes
};
struct Reply {
    int status = 200;
    std::string body;
    Headers headers;
    bool networkError = false;  // deliver a network failure instead of an answer
    std::string errorText = "Connection refused";
    Failure failure = Failure::NotSent;  // what that failure tells
    double delayMs = 0;
};
using Responder = std::function<Reply(const Sent&)>;
// An empty function goes back to the network.
void setResponder(Responder responder);

}  // namespace engine::net
