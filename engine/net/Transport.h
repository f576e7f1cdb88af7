#pragma once

#include "engine/net/Http.h"

#include <functional>

// Inside the network module: the request table that the public calls and the transports share.
// A transport reports through deliver(); the table turns that into a posted loop event and
// drops it when the request has been cancelled meanwhile.
namespace engine::net::detail {

// Posts the event to the loop. The final event ends the request.
void deliver(RequestId id, Event event, bool final);
// Posts a network failure as the final event.
void fail(RequestId id, const std::string& url, const std::string& reason);
bool isActive(RequestId id);
// What cancel() runs to stop the transfer of a request.
void setAbort(RequestId id, std::function<void()> abort);

// The Qt transport.
void preconnectWithQt(const std::string& url);
void sendWithQt(RequestId id, const Request& request);
void uploadWithQt(RequestId id, const Upload& upload);
void downloadWithQt(RequestId id, const Download& download, const std::string& filePath);

}  // namespace engine::net::detail
