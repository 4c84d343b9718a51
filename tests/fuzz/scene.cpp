// scene.json, the object template of a scene bundle, built with every component type the game
// registers; the pictures it names all resolve to one small valid PNG, so the fields behind them
// are reached too.
#include "FuzzSupport.h"

#include "AppComponentTypes.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/objects/Object.h"
#include "engine/objects/World.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateContext.h"

#include <optional>
#include <string_view>
#include <vector>

namespace {

// A 2 x 2 RGBA PNG.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
    0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0a, 0x21, 0x14, 0x00, 0x45,
    0xcc, 0x07, 0xf9, 0x66, 0xcb, 0xff, 0x39, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
    0x82};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        fuzz::Setup();
        eng::SdlImageCodec::InstallShared();
        AppComponentTypes::Register();
        return true;
    }();
    (void)once;

    eng::TemplateContext context("fuzz/scene.json", [](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        if (path.empty() || path.front() == 'x')
            return std::nullopt; // a missing picture
        return kPicture;
    });
    if (eng::GameObject* root = eng::TemplateBuilder::BuildFromText(fuzz::AsText(data, size), context))
        eng::Object::DestroyImmediate(root);
    eng::World::DestroyAll();
    return 0;
}
