/*
 * Keeps the process-wide current device as a plain pointer it never deletes, counts each
 * installation, and writes a device's last finished frame to a PNG through the current codec.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace eng {

namespace {
RenderDevice* gDevice = nullptr;
std::uint64_t gGeneration = 0;
}

RenderDevice* RenderDevice::Current() { return gDevice; }
void RenderDevice::SetCurrent(RenderDevice* device)
{
    gDevice = device;
    // A new device can land at a freed one's address, so the pointer alone would not reveal the
    // change.
    ++gGeneration;
}
std::uint64_t RenderDevice::currentGeneration() { return gGeneration; }

bool RenderDevice::SaveFramePng(const std::string& path)
{
    ImageCodec* codec = ImageCodec::Current();
    if (!codec) {
        Log::Error("[RenderDevice::SaveFramePng] no image codec installed");
        return false;
    }
    std::string error;
    if (!codec->WritePng(path, ReadFrame(), error)) {
        Log::Error("[RenderDevice::SaveFramePng] " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace eng
