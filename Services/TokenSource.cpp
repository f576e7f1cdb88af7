#include "Services/TokenSource.h"

namespace {
const TokenSource* theSource = nullptr;
}  // namespace

void setTokenSource(const TokenSource* source) {
    theSource = source;
}

std::optional<std::string> currentToken() {
    return theSource ? theSource->token() : std::nullopt;
}
