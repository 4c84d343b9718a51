/*
 * Turns encoded or raw pixels into shared textures and keeps a process-wide tally of the bytes
 * they hold. Loading from a file goes through LoadFromMemory, which picks a decoder by the bytes
 * themselves. Each way in ends in the constructor, which counts the pixels, numbers the texture
 * and finds out whether it is opaque. ReleasePixels and the destructor take off just what is still
 * counted, so a change to the held bytes must adjust the tally too.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PackedPicture.h"

namespace eng {

namespace {
ImageCodec* gCodec = nullptr;
// Atomic, so that a texture made or dropped off the main thread never corrupts the tally.
std::atomic<std::int64_t> gAliveBytes{0};
std::atomic<int> gAliveCount{0};
std::atomic<std::uint64_t> gNextSerial{1};
}

ImageCodec* ImageCodec::Current() { return gCodec; }
// Kept as a bare pointer and not owned: the codec must outlive the decodes that use it.
void ImageCodec::SetCurrent(ImageCodec* codec) { gCodec = codec; }

Texture::Texture(std::string name, PixelBuffer pixels)
    : mName(std::move(name)), mPixels(std::move(pixels)), mSerial(gNextSerial++)
{
    gAliveBytes += static_cast<std::int64_t>(mPixels.rgba.size());
    ++gAliveCount;
    mOpaque = !mPixels.rgba.empty();
    for (std::size_t i = 3; i < mPixels.rgba.size(); i += 4)
        if (mPixels.rgba[i] != 255) {
            mOpaque = false;
            break;
        }
}

Texture::~Texture()
{
    gAliveBytes -= static_cast<std::int64_t>(mPixels.rgba.size() + mAlphaBytes);
    --gAliveCount;
}

void Texture::ReleasePixels() const
{
    // A second call must not lower the tally again.
    if (mReleased || mPixels.rgba.empty()) return;
    // A room picture is opaque and the largest texture of all: a quarter of its size in alpha
    // bytes that would all read 255.
    if (!mOpaque) {
        mAlpha = TextureAlpha(mPixels);
        mAlphaBytes = mAlpha.Bytes();
    }
    // With 40000 pixel bytes and 1200 kept for alpha the tally drops by 38800; the destructor
    // takes off the other 1200.
    gAliveBytes -= static_cast<std::int64_t>(mPixels.rgba.size()) - static_cast<std::int64_t>(mAlphaBytes);
    // Swapping with a temporary frees the memory, which clear() would not; width and height stay.
    PixelBuffer::Bytes().swap(mPixels.rgba);
    mReleased = true;
}

std::int64_t Texture::AliveBytes() { return gAliveBytes.load(); }
int Texture::AliveCount() { return gAliveCount.load(); }

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path)
{
    std::string why;
    const auto bytes = BoundedFile::ReadBytes(path, MaxFileBytes, &why);
    if (!bytes) {
        Log::Error("[Texture::LoadFromFile] cannot read " + path + ": " + why);
        return nullptr;
    }
    return LoadFromMemory(*bytes, path);
}

std::shared_ptr<Texture> Texture::LoadFromMemory(std::span<const std::uint8_t> encoded, const std::string& name)
{
    // Scene pictures come packed; everything else is left to the backend's codec.
    PackedPicture packed;
    // A packed picture needs no installed codec, so a null codec matters only for the other
    // formats.
    PictureDecoder* decoder = PackedPicture::Recognizes(encoded) ? static_cast<PictureDecoder*>(&packed)
                                                                 : ImageCodec::Current();
    if (!decoder) {
        Log::Error("[Texture::LoadFromMemory] no image codec installed, cannot decode " + name);
        return nullptr;
    }
    PixelBuffer pixels;
    std::string error;
    if (!decoder->Decode(encoded, pixels, error) || pixels.Empty()) {
        Log::Error("[Texture::LoadFromMemory] cannot decode " + name + ": " + error);
        return nullptr;
    }
    return std::make_shared<Texture>(name, std::move(pixels));
}

std::shared_ptr<Texture> Texture::FromPixels(PixelBuffer pixels, const std::string& name)
{
    // A 2x3 picture must bring exactly 24 bytes. The cast comes first so that the product is not
    // computed as int.
    if (pixels.Empty() || pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        Log::Error("[Texture::FromPixels] bad pixel buffer for " + name);
        return nullptr;
    }
    return std::make_shared<Texture>(name, std::move(pixels));
}

std::shared_ptr<Texture> Texture::White()
{
    static const std::shared_ptr<Texture> white = [] {
        PixelBuffer px(1, 1);
        px.rgba = {255, 255, 255, 255};
        return std::make_shared<Texture>("white", std::move(px));
    }();
    return white;
}

}  // namespace eng
