/*
 * Draws small images in code and encodes them as PNG. Each drawing function passes encodePng a
 * function that gives the colour of one pixel; encodePng calls it row by row, compresses the
 * result with zlib and wraps it in chunks. Nothing is kept between calls, so the same arguments
 * give the same picture.
 */
#include "server/Png.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qserver {

namespace {

// Writes the highest byte first, as PNG requires: 256 becomes 00 00 01 00.
void putU32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts only the data, while the checksum covers the four type letters as well.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    putU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::string encodePng(int width, int height, const std::function<Rgb(int x, int y)>& pixel) {
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            Rgb c = pixel(x, y);
            raw.push_back(static_cast<char>(c.r));
            raw.push_back(static_cast<char>(c.g));
            raw.push_back(static_cast<char>(c.b));
        }
    }
    // compressBound gives the largest size the output can need; compress2 then lowers packedSize
    // to the real length, which the IDAT chunk uses.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the text contains zero bytes that would otherwise end
    // it.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::string(reinterpret_cast<char*>(packed.data()), packedSize));
    putChunk(out, "IEND", "");
    return out;
}

Rgb parseColor(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return {0, 0, 0};
    try {
        unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v)};
    } catch (...) {
        return {0, 0, 0};
    }
}

std::string logoPng(const std::string& colorHex, int size) {
    Rgb color = parseColor(colorHex);
    double c = (size - 1) / 2.0;
    return encodePng(size, size, [&](int x, int y) -> Rgb {
        // Distance from the centre as a share of the radius: 0 in the middle, above 1 in the
        // corners.
        double d = std::hypot(x - c, y - c) / c;
        if (d > 1.0) return {255, 255, 255};
        if (d > 0.82) return {235, 240, 248};
        if (d < 0.3) return {255, 255, 255};
        return color;
    });
}

std::string photoPng(Rgb a, Rgb b, int width, int height) {
    // Stripes are 12 steps of x + y wide, starting with b in the top left corner.
    return encodePng(width, height, [&](int x, int y) { return ((x + y) / 12) % 2 ? a : b; });
}

std::string mapTilePng(int z, int64_t x, int64_t y) {
    constexpr int kSize = 256;
    // One block is about 300 m: 1 / 2^17 of the world's width; an avenue every sixth street.
    const double worldPixels = kSize * std::ldexp(1.0, z);
    const double block = worldPixels / std::ldexp(1.0, 17);
    // A block measures 4 pixels at zoom 11 and 8 at zoom 12, so streets are drawn from zoom 12.
    const bool streets = block >= 6;
    const Rgb land{238, 236, 229}, park{205, 230, 192}, street{255, 255, 255},
        avenue{252, 236, 178}, edge{214, 210, 200};
    const double streetHalf = std::max(1.0, block * 0.09), avenueHalf = streetHalf * 2;
    return encodePng(kSize, kSize, [&](int px, int py) -> Rgb {
        if (!streets) return land;
        // Positions count from the world's edge, not the tile's, so patterns continue across
        // tiles.
        const double gx = static_cast<double>(x) * kSize + px + 0.5;
        const double gy = static_cast<double>(y) * kSize + py + 0.5;
        const int64_t bx = static_cast<int64_t>(std::floor(gx / block));
        const int64_t by = static_cast<int64_t>(std::floor(gy / block));
        const double fx = gx - bx * block, fy = gy - by * block;
        const double dx = std::min(fx, block - fx), dy = std::min(fy, block - fy);
        const bool avenueX = (fx < block / 2 ? bx : bx + 1) % 6 == 0;
        const bool avenueY = (fy < block / 2 ? by : by + 1) % 6 == 0;
        // Avenues are tested first so that crossing streets do not cut them.
        if ((avenueX && dx < avenueHalf) || (avenueY && dy < avenueHalf)) return avenue;
        if (dx < streetHalf || dy < streetHalf) return street;
        if (dx < streetHalf + 1 || dy < streetHalf + 1) return edge;
        // About one block in eleven is a park.
        const uint64_t h =
            static_cast<uint64_t>(bx) * 73856093u ^ static_cast<uint64_t>(by) * 19349663u;
        return h % 11 == 0 ? park : land;
    });
}

}  // namespace qserver
