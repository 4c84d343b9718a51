// A content bundle opened from bytes: the zip directory, every entry read (bounded), and every
// asset built from its scene.json with the pictures it names decoded.
#include "FuzzSupport.h"

#include "AppComponentTypes.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/objects/Object.h"
#include "engine/objects/World.h"
#include "engine/resources/AssetBundle.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        fuzz::Setup();
        eng::SdlImageCodec::InstallShared();
        AppComponentTypes::Register();
        return true;
    }();
    (void)once;

    std::shared_ptr<eng::AssetBundle> bundle =
        eng::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size), "crimescenes/fuzz");
    if (!bundle)
        return 0;
    for (const std::string& name : bundle->FileNames())
        (void)bundle->ReadFile(name);
    (void)bundle->ReadFile("../outside");
    for (const std::string& asset : bundle->GetAllAssetNames())
        if (eng::GameObject* root = bundle->LoadAsset(asset))
            eng::Object::DestroyImmediate(root);
    bundle->Unload(true);
    eng::World::DestroyAll();
    eng::AssetBundle::ResetAll();
    return 0;
}
