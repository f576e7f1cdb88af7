#pragma once

// Answers requests from the shipped data instead of the network. The rows of
// data_obj["requests_data"] are {action, url, tag}: the first row whose action equals the method
// and whose url pattern occurs anywhere in the address names the data_obj text to answer with.
// In a pattern "." matches any character and "%" takes the next character literally.

#include <optional>
#include <string>
#include <string_view>

#include "Services/RequestPattern.h"
#include "engine/net/Http.h"

// What dispatchRequest sends besides the address and method.
struct DispatchParams {
    engine::net::Headers headers;
    std::string body;
    double timeout = 10;  // seconds, for the whole call
};

class RequestCorrector {
  public:
    using Params = DispatchParams;

    // The single instance, created on the first call.
    static RequestCorrector& getInstance();

    // The canned reply text for this request, or nothing.
    std::optional<std::string> tryCorrect(std::string_view url, std::string_view method) const;

    // Sends the request unless a canned reply exists. A canned reply reaches the listener before
    // this returns (isError false, status 200) and nothing is returned; otherwise the HTTP
    // facility's request id.
    std::optional<engine::net::RequestId> dispatchRequest(const std::string& url,
                                                          const std::string& method,
                                                          const engine::net::Listener& listener,
                                                          const Params& params = {});

  private:
    RequestCorrector() = default;
};
