/*
 * Decides whether bytes are a PNG or a JPEG by decoding them to the end and throwing the pixels
 * away. decodedImageType picks a decoder from the leading bytes; each decoder reads the header,
 * applies sizeAllowed and then runs through the rows with one reused row buffer. Both libraries
 * report errors by longjmp, so each decoder has a single setjmp point and frees the library's
 * structures after it, on success and failure alike.
 */
#include "server/ImageCheck.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace qserver {

namespace {

// The pixel limit can refuse a picture whose sides both pass: 12000 by 8000 is 96,000,000 and
// allowed, 12000 by 12000 is 144,000,000 and refused.
bool sizeAllowed(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<long long>(width) * static_cast<long long>(height) <= kMaxImagePixels;
}

// PNG through libpng: every chunk's checksum, the compressed rows and the end chunk.
struct PngInput {
    std::string_view bytes;
    size_t at = 0;
};

void readPng(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // at never passes bytes.size(), so the subtraction cannot wrap. png_error jumps to the setjmp
    // point in decodesAsPng and does not return, so the copy runs only when all length bytes are
    // there.
    if (in->bytes.size() - in->at < length) png_error(png, "cut off");
    std::copy_n(in->bytes.data() + in->at, length, out);
    in->at += length;
}

void quietPngWarning(png_structp, png_const_charp) {}

bool decodesAsPng(std::string_view bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    png_infop end = png_create_info_struct(png);
    PngInput input{bytes};
    std::vector<png_byte> row;
    bool ok = false;
    // libpng reports faults by jumping back here; nothing below owns memory that would leak.
    if (info && end && setjmp(png_jmpbuf(png)) == 0) {
        png_set_error_fn(png, nullptr, nullptr, quietPngWarning);
        png_set_read_fn(png, &input, readPng);
        png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        if (sizeAllowed(width, height)) {
            // Seven passes for an interlaced PNG, otherwise one. It has to come before
            // png_read_update_info, which settles the row size used below.
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            row.resize(png_get_rowbytes(png, info));
            for (int pass = 0; pass < passes; ++pass) {
                for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
            }
            // Reads on to the end chunk, so a file cut off after its last row still fails before
            // ok is set.
            png_read_end(png, end);
            ok = true;
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, end ? &end : nullptr);
    return ok;
}

// JPEG through libjpeg: the whole entropy-coded data is decoded (at an eighth of the size,
// which reads every bit of it but computes far fewer pixels); a warning about corrupt data
// fails it as an error does.
struct JpegErrors {
    // Must stay the first member: jpegFault gets a pointer to base and casts it to the whole
    // JpegErrors.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jpegFault(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void quietJpegMessage(j_common_ptr) {}

bool decodesAsJpeg(std::string_view bytes) {
    // Zeroed so that the destroy call at the end finds no memory manager to free if creation
    // itself fails.
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFault;
    errors.base.output_message = quietJpegMessage;
    std::vector<JSAMPLE> row;
    bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK &&
            sizeAllowed(cinfo.image_width, cinfo.image_height)) {
            cinfo.scale_num = 1;
            cinfo.scale_denom = 8;
            jpeg_start_decompress(&cinfo);
            row.resize(static_cast<size_t>(cinfo.output_width) *
                       static_cast<size_t>(cinfo.output_components));
            JSAMPROW rows[1] = {row.data()};
            while (cinfo.output_scanline < cinfo.output_height)
                jpeg_read_scanlines(&cinfo, rows, 1);
            jpeg_finish_decompress(&cinfo);
            // libjpeg counts a warning and carries on, and when the data ends early it supplies an
            // end marker with a warning, so a cut-off JPEG is caught by this count.
            ok = errors.base.num_warnings == 0;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

}  // namespace

std::optional<std::string> decodedImageType(std::string_view bytes) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) == kPngSignature) {
        if (decodesAsPng(bytes)) return "image/png";
        return std::nullopt;
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF) {
        if (decodesAsJpeg(bytes)) return "image/jpeg";
    }
    return std::nullopt;
}

}  // namespace qserver
