#pragma once

// Makes the scene components of the hidden-object level known to the template builder, so a
// bundle's scene.json builds into them. Call once at start-up, after the engine's sprite, outline
// and camera types (eng::PresentationTypes) they sit on.
class HOGameComponentTypes
{
public:
    static void Register();
};
