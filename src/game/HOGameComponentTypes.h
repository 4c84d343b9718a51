#pragma once

// Makes the scene components of the hidden-object level (and the engine's sprite, outline and
// camera types they sit on) known to the template builder, so a bundle's scene.json builds into
// them. Call once at start-up (the app and tests do).
class HOGameComponentTypes
{
public:
    static void Register();
};
