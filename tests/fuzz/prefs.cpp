// The preferences store reading its file. Whatever it accepts it must write back, and that file
// must read back to the same store: load -> save (A) -> reload -> save (B) needs A == B and the
// same number of keys.
#include "FuzzSupport.h"

#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

#include <string>

using eng::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = fuzz::Setup();
    fuzz::ClearDataDir();
    const std::string path = eng::Paths::Join(dir, PlayerPrefs::FileName());
    fuzz::WriteFile(path, fuzz::AsText(data, size));

    PlayerPrefs::Reload();
    const int keys = PlayerPrefs::keyCount();
    // Reads of the keys the game uses most, whatever their stored type.
    (void)PlayerPrefs::GetInt("Level", 1);
    (void)PlayerPrefs::GetFloat("Level", 1.0f);
    (void)PlayerPrefs::GetString("Level", "");
    if (keys == 0)
        return 0;

    if (!PlayerPrefs::Save())
        fuzz::Fail("a store that loaded could not be saved");
    const std::string first = fuzz::ReadFile(path);
    PlayerPrefs::Reload();
    if (PlayerPrefs::keyCount() != keys)
        fuzz::Fail("reloading the saved store changed its key count from " + std::to_string(keys) + " to "
                   + std::to_string(PlayerPrefs::keyCount()));
    if (!PlayerPrefs::Save())
        fuzz::Fail("a reloaded store could not be saved");
    const std::string second = fuzz::ReadFile(path);
    if (first != second)
        fuzz::Fail("save -> reload -> save changed the file:\n" + first + "\n" + second);
    return 0;
}
