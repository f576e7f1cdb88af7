#pragma once

// Private to the engine: decoded pictures kept on disk between runs. Decoding a 740 x 520 PNG
// takes about 4 ms, reading its pixels back about 0.2 ms, so a screen of tiles opens on the
// next start without decoding. An entry is found by the file's bytes (a hash and their length)
// and the size and part decoded, so a changed file or another size is simply another entry;
// every entry is checked against what was asked before use, and one that does not match
// (cut short, damaged, another version) is decoded again and written over.
//
// Entries live in the caches folder of the data root (off while no data root is set), at most
// kBudget bytes of them: the oldest written go first. The app also ships entries made at build
// time for the large pictures of the screens a fresh install opens on (tools/ship_pictures):
// read-only, looked in first, so the first start maps them as a later start does instead of
// decoding them. Safe to call from several threads at once.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <optional>
#include <string>

namespace engine::picture::store {

constexpr std::size_t kBudget = 32u << 20;
// Another budget (tests); the next write keeps to it.
void setBudget(std::size_t bytes);

// Pictures with fewer pixels than this decode in about as long as a read takes: not kept.
constexpr int kSmallestKept = 256 * 256;

// The folder of the shipped entries (the resource folder's "pictures"); empty: none.
void setShippedDirectory(const std::string& dir);

// The pixels kept for `bytes` decoded to `size` (its part `crop`, empty: all), or nothing.
std::optional<QImage> recall(const QByteArray& bytes, QSize size, QRect crop);
// Whether an entry for the same is there (whether it is whole, only recall() tells).
bool has(const QByteArray& bytes, QSize size, QRect crop);
// Rows `rows` of a picture of pixel size `whole`, unscaled, from the entry of the whole picture
// at its own size: only those rows are mapped. A screen that shows the middle of a tall cover
// and one that shows all of it share one entry.
//   recallRows(bytes, {1080, 2700}, {0, 390, 1080, 1920})   the middle of a 1080 x 2700 cover
std::optional<QImage> recallRows(const QByteArray& bytes, QSize whole, QRect rows);
bool hasRows(const QByteArray& bytes, QSize whole);
// Keeps a decode of `bytes` for the next run. A failed write is logged once and changes nothing.
void keep(const QByteArray& bytes, QRect crop, const QImage& decoded);
// Writes the entry of a decode into dir (made when missing): keep() into the caches folder,
// the build into the shipped folder. False when it cannot.
bool writeEntry(const std::string& dir, const QByteArray& bytes, QRect crop, const QImage& decoded);

// How many recalls found their entry, for tests.
std::size_t recalled();

}  // namespace engine::picture::store
