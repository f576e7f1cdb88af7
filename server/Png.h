#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qserver {

struct Rgb {
    uint8_t r, g, b;
};

// Encodes an RGB image as PNG bytes; the pixel function gives the colour of (x, y).
std::string encodePng(int width, int height, const std::function<Rgb(int x, int y)>& pixel);

// Parses "#RRGGBB"; black when malformed.
Rgb parseColor(const std::string& hex);

// A site logo: a rounded badge in the site's colour with a light ring.
std::string logoPng(const std::string& colorHex, int size = 128);
// A stand-in order photo: diagonal stripes in two colours.
std::string photoPng(Rgb a, Rgb b, int width = 160, int height = 120);

}  // namespace qserver
