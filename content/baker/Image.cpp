#include "Image.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace baker {

Image::Image(int width, int height)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), mWidth(width), mHeight(height) {}

Image::~Image() {
    if (mSurface) cairo_surface_destroy(mSurface);
}

Image::Image(Image&& other) noexcept
    : mSurface(std::exchange(other.mSurface, nullptr)), mWidth(other.mWidth), mHeight(other.mHeight) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (mSurface) cairo_surface_destroy(mSurface);
        mSurface = std::exchange(other.mSurface, nullptr);
        mWidth = other.mWidth;
        mHeight = other.mHeight;
    }
    return *this;
}

uint32_t* Image::Pixels() { return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface)); }
const uint32_t* Image::Pixels() const {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(mSurface));
}
int Image::StridePixels() const { return cairo_image_surface_get_stride(mSurface) / 4; }
void Image::Flush() const { cairo_surface_flush(mSurface); }
void Image::MarkDirty() { cairo_surface_mark_dirty(mSurface); }

static cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> bytes;
    Flush();
    cairo_surface_write_to_png_stream(mSurface, AppendBytes, &bytes);
    return bytes;
}

bool Image::WritePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = EncodePng();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

Image Image::Scaled(double factor) const {
    Image out(std::max(1, static_cast<int>(std::lround(mWidth * factor))),
              std::max(1, static_cast<int>(std::lround(mHeight * factor))));
    cairo_t* cr = cairo_create(out.Surface());
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, mSurface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

}  // namespace baker
