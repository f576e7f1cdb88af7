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
// A 256-pixel map tile of a made-up town at zoom z, tile column x and row y (the usual
// web-map numbering): blocks, streets, avenues and parks fixed to the world, so neighbouring
// tiles join and zooming in shows the same town larger. Streets appear from zoom 11 on.
std::string mapTilePng(int z, int64_t x, int64_t y);

}  // namespace qserver
