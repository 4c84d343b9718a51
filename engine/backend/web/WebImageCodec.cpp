/*
 * Turns PNG bytes into RGBA pixels, and pixels into a PNG file, through libpng's simplified API,
 * where one png_image carries size, format and error text between calls. Decoding checks the
 * signature, header and size before it takes memory for pixels, and a failure at any stage fills
 * error and returns false. The caller's buffer is replaced only once the whole picture has been
 * read.
 */
#include "engine/backend/web/WebImageCodec.h"

#include <png.h>

#include <cstring>
#include <new>

namespace eng {

namespace {
// Larger pictures are refused before any memory is taken for them.
constexpr png_uint_32 kMaxSide = 16384;
}  // namespace

bool WebImageCodec::Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error)
{
    // The length test must come first, because png_sig_cmp reads eight bytes; an empty or shorter
    // span stops here.
    if (encoded.size() < 8 || png_sig_cmp(encoded.data(), 0, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        error = "picture size out of range";
        png_image_free(&image);
        return false;
    }
    // Set after the header read, which fills in the file's own format; libpng then converts to
    // four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    try {
        PixelBuffer px = PixelBuffer::Uninitialized(static_cast<int>(image.width), static_cast<int>(image.height));
        if (!png_image_finish_read(&image, nullptr, px.rgba.data(), 0, nullptr)) {
            error = image.message;
            png_image_free(&image);
            return false;
        }
        out = std::move(px);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        png_image_free(&image);
        return false;
    }
    // A finished read has already released libpng's state, so success needs no png_image_free.
    return true;
}

bool WebImageCodec::WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error)
{
    if (pixels.Empty()) {
        error = "empty frame";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.rgba.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace eng
