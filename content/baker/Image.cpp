/*
 * Wraps a cairo image surface with a cached pixel pointer and stride, and turns it into PNG bytes,
 * straight-alpha pixels or a resized copy. An Image owns its surface: moves hand it over and the
 * destructor releases it. The cached pointer is memory of that surface, so the two always change
 * hands together.
 */
#include "Image.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace baker {

Image::Image(int width, int height)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), mWidth(width), mHeight(height)
{
    mData = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface));
    // Cairo reports the stride in bytes; a pixel has four, so this is the step in pixels that
    // callers index with.
    mStride = cairo_image_surface_get_stride(mSurface) / 4;
}

Image::~Image()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
}

// The source keeps its width and height but loses its surface, so Valid() is the test for a
// moved-from picture.
Image::Image(Image&& other) noexcept
    : mSurface(std::exchange(other.mSurface, nullptr)), mWidth(other.mWidth), mHeight(other.mHeight),
      mData(std::exchange(other.mData, nullptr)), mStride(other.mStride)
{
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this check, self-assignment would destroy the very surface it is about to take over.
    if (this != &other) {
        if (mSurface)
            cairo_surface_destroy(mSurface);
        mSurface = std::exchange(other.mSurface, nullptr);
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mData = std::exchange(other.mData, nullptr);
        mStride = other.mStride;
    }
    return *this;
}

void Image::Flush() const { cairo_surface_flush(mSurface); }
void Image::MarkDirty() { cairo_surface_mark_dirty(mSurface); }

static cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    // Cairo may deliver the PNG in several pieces, so each one is appended.
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Image::EncodePng() const
{
    std::vector<uint8_t> bytes;
    Flush();
    cairo_surface_write_to_png_stream(mSurface, AppendBytes, &bytes);
    return bytes;
}

bool Image::WritePng(const std::string& path) const
{
    const std::vector<uint8_t> bytes = EncodePng();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out buffered data and can fail too. It is called first so that the file is
    // closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

// The conversion cairo's PNG writer makes, so the packed pictures hold the very bytes the PNGs did.
eng::PixelBuffer Image::StraightPixels(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    eng::PixelBuffer out = eng::PixelBuffer::Uninitialized(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* px = out.At(0, y);
        for (int x = 0; x < w; ++x, px += 4) {
            const uint32_t p = row[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The top byte of an RGB24 pixel is undefined in cairo, so it is not read as alpha.
            const uint32_t a = opaque ? 255 : p >> 24;
            if (a == 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
            } else if (opaque) {
                px[0] = static_cast<uint8_t>(r), px[1] = static_cast<uint8_t>(g), px[2] = static_cast<uint8_t>(b);
                px[3] = 255;
            } else {
                // Undoes the premultiplication, rounding to nearest: red 100 at alpha 128 gives
                // (25500 + 64) / 128 = 199. Alpha 0 was handled above, so there is no division by
                // zero.
                px[0] = static_cast<uint8_t>((r * 255 + a / 2) / a);
                px[1] = static_cast<uint8_t>((g * 255 + a / 2) / a);
                px[2] = static_cast<uint8_t>((b * 255 + a / 2) / a);
                px[3] = static_cast<uint8_t>(a);
            }
        }
    }
    return out;
}

Image Image::Scaled(double factor) const
{
    Image out(std::max(1, static_cast<int>(std::lround(mWidth * factor))),
              std::max(1, static_cast<int>(std::lround(mHeight * factor))));
    cairo_t* cr = cairo_create(out.Surface());
    // The scale must be set before the source, because cairo fixes the source to the
    // transformation in force at that moment.
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, mSurface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace baker
