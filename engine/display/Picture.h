#pragma once

// Private to the engine: the picture files behind image objects. A file is read into memory
// once (its bytes as they were when first shown, so a later download does not change a picture
// already made) and its pixel size is taken from its header. Its pixels are decoded only when it
// is first drawn, at the size it is drawn, and shared by every object that draws it at that
// size. A screen that builds pictures it does not show yet (a pressed look, a page below the
// fold) pays only for reading the file.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine::picture {

struct File {
    std::string path;      // full path
    QByteArray bytes;      // the file as read
    QSize size;            // its pixel size, from the header
    double factor = 1;     // 2 or 3 for "@2x" / "@3x" files
    std::uint64_t id = 0;  // one per read: a file read again is another picture
};

// The file at fullPath: read now, or shared while it is unchanged on disk. Nothing when it is
// missing or no picture.
std::shared_ptr<const File> open(const std::string& fullPath, double factor);

// The pixels of the file's part `crop` (the whole file when empty) at `size` (the part's own
// size when empty), premultiplied ARGB: decoded now unless another object holds them or the
// cache kept them. Null when they cannot be decoded (a file cut short), told in one log line.
//   pixels(f)                          the whole picture at its own size
//   pixels(f, {40, 40})                a 120 x 120 icon shown at 40 x 40 pixels
//   pixels(f, {1080, 1920}, {0, 390, 1080, 1920})   the middle of a 1080 x 2700 cover
std::shared_ptr<const QImage> pixels(const File& file, QSize size = {}, QRect crop = {});

// A decode a drawing is about to need: the arguments of pixels().
struct Request {
    const File* file = nullptr;
    QSize size;
    QRect crop;
};
// The pixels of every request, as pixels() gives them, the missing ones decoded side by side
// (one thread per core, at most 8) while the caller goes on: a drawing paints what needs no
// picture (the clear, a background) meanwhile, and its first pixels() waits for the rest. A
// batch that decodes files (not only reads them back from the store, or small ones) is done
// before the constructor returns, so its memory is not added to the drawing's. A screen of
// tiles opens in the time of its largest picture. Made and used on the drawing's thread; a new
// one finishes the one before.
//   picture::Decoding decoding(requests);  // held until drawn
//   ... draw: the first picture's pixels() finishes it
class Decoding {
  public:
    explicit Decoding(const std::vector<Request>& requests);
    ~Decoding();  // finishes first
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    // Waits for the decodes, then gives their pixels to the cache.
    void finish();
    // The pixels of the requests (each once), after finishing.
    const std::vector<std::shared_ptr<const QImage>>& held();

  private:
    struct Job;
    void help(std::size_t more);  // a helper thread, starting `more` others one after another
    void work();

    std::vector<Job> jobs_;           // in the order asked
    std::vector<std::size_t> order_;  // ... and the order they are taken in
    std::vector<std::shared_ptr<const QImage>> held_;
    std::thread helpers_[2];  // the first two helpers
    std::atomic<std::size_t> next_{0};
    bool finished_ = false;
};

// The next open of the file reads it again.
void forget(const std::string& fullPath);

// How many decodes ran so far, and the bytes of decoded pixels the cache keeps now.
std::size_t decodeCount();
std::size_t keptPixelBytes();

}  // namespace engine::picture
