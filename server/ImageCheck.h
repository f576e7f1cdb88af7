#pragma once

// Uploaded photos are served back to browsers and web views, so only bytes that decode whole
// as a picture are stored: a PNG signature followed by a page, a cut-off file or a JPEG header
// over anything else are refused.

#include <optional>
#include <string>
#include <string_view>

namespace qserver {

// Pictures larger than this on either side, or with more pixels in all, are refused unread.
inline constexpr int kMaxImageSide = 12000;
inline constexpr long long kMaxImagePixels = 100'000'000;

// "image/png" or "image/jpeg" when the bytes decode from start to end without a fault (row by
// row, so the picture is never held whole); nothing otherwise.
std::optional<std::string> decodedImageType(std::string_view bytes);

}  // namespace qserver
