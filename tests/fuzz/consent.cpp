// The consent kit's own file of the player's choices (zone, minimum age, what was accepted).
// What it reads must be a choice the kit could have saved: a minimum age in 0..99.
#include "FuzzSupport.h"

#include "engine/core/StaticState.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    eng::StaticState::ResetAll();
    fuzz::ClearDataDir();
    fuzz::WriteFile(eng::LocalConsentKitControls::StatePath(), fuzz::AsText(data, size));
    const eng::ConsentKit::Choices& saved = eng::ConsentKit::Saved();
    if (saved.minAge < 0 || saved.minAge > 99)
        fuzz::Fail("a minimum age of " + std::to_string(saved.minAge) + " was read");
    (void)eng::ConsentKit::IsSettingsButtonAvailable();
    return 0;
}
