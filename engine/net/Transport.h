#pragma once

#include "engine/net/Http.h"

#include <chrono>
#include <cstdint>
#include <functional>

// Inside the network module: the request table that the public calls and the transports share.
// A transport reports through deliver(); the table turns that into a posted loop event and
// drops it when the request has been cancelled meanwhile.
namespace engine::net::detail {

// Posts the event to the loop. The final event ends the request.
void deliver(RequestId id, Event event, bool final);
// Posts a network failure as the final event. Unknown unless the request surely never left.
void fail(RequestId id, const std::string& url, const std::string& reason,
          Failure failure = Failure::Unknown);
bool isActive(RequestId id);
// What cancel() runs to stop the transfer of a request.
void setAbort(RequestId id, std::function<void()> abort);

// A transfer's limits with the defaults filled in: when it must be over (counted from the
// call) and how many bytes it may keep.
struct Bounds {
    std::chrono::steady_clock::time_point deadline;
    int deadlineMs = 0;  // the same, from the call
    std::int64_t maxBytes = 0;
};
constexpr const char* kTimedOut = "Request timed out";
// The reason of a transfer past its byte cap.
std::string tooLargeReason(std::int64_t maxBytes);

// The Qt transport.
void preconnectWithQt(const std::string& url);
void sendWithQt(RequestId id, const Request& request, Bounds bounds);
void uploadWithQt(RequestId id, const Upload& upload, Bounds bounds);
void downloadWithQt(RequestId id, const Download& download, const std::string& filePath,
                    Bounds bounds);

}  // namespace engine::net::detail
