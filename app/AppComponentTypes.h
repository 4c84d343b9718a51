#pragma once

// Every component type that templates may name, registered once at start-up: the engine's scene
// types first, then the game's own, then the fake ad source's placeholder view. Safe to call again.
class AppComponentTypes
{
public:
    static void Register();
};
