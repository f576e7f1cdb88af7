#pragma once

// Private to the engine: decoded pictures kept on disk between runs. Decoding a 740 x 520 PNG
// takes about 4 ms, reading its pixels back about 0.2 ms, so a screen of tiles opens on the
// next start without decoding. An entry is found by the file's bytes (a hash and their length)
// and the size and part decoded, so a changed file or another size is simply another entry;
// every entry is checked against what was asked before use, and one that does not match
// (cut short, damaged, another version) is decoded again and written over.
//
// Entries live in the caches folder of the data root (off while no data root is set), at most
// kBudget bytes of them: the oldest written go first. Safe to call from several threads at once.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <optional>

namespace engine::picture::store {

constexpr std::size_t kBudget = 32u << 20;
// Another budget (tests); the next write keeps to it.
void setBudget(std::size_t bytes);

// Pictures with fewer pixels than this decode in about as long as a read takes: not kept.
constexpr int kSmallestKept = 256 * 256;

// The pixels kept for `bytes` decoded to `size` (its part `crop`, empty: all), or nothing.
std::optional<QImage> recall(const QByteArray& bytes, QSize size, QRect crop);
// Whether an entry for the same is there (whether it is whole, only recall() tells).
bool has(const QByteArray& bytes, QSize size, QRect crop);
// Keeps a decode of `bytes` for the next run. A failed write is logged once and changes nothing.
void keep(const QByteArray& bytes, QRect crop, const QImage& decoded);

// How many recalls found their entry, for tests.
std::size_t recalled();

}  // namespace engine::picture::store
