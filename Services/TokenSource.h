#pragma once

// Where the request layer finds the bearer token it sends. The sign-in state that holds the
// token sits above the request layer (it sends its own calls through it), so the request layer
// never asks it directly: the composition root hands it a source at start.
//
//   struct Fixed final : TokenSource {
//       std::optional<std::string> token() const override { return "t0k"; }
//   } fixed;
//   setTokenSource(&fixed);   // OrdersApi and userService now send "Bearer t0k"
//   setTokenSource(nullptr);  // and now no token at all

#include <optional>
#include <string>

class TokenSource {
  public:
    virtual ~TokenSource() = default;
    // The signed-in provider's token; nothing while nobody is signed in.
    virtual std::optional<std::string> token() const = 0;
};

// The source the clients ask at each request; the caller keeps it alive while it is set.
// Without one (the default), requests go without a token.
void setTokenSource(const TokenSource* source);
// The token of the source set, or nothing.
std::optional<std::string> currentToken();
