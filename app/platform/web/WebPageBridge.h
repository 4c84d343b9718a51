#pragma once

// What the browser page learns from the game:
// at each level start, the scene bundles of that level and the next ones (the page keeps them for
// offline play) and, once the player has won a level, a request to keep the saved data from being
// evicted; every frame, whether Back now leaves the game (the start screen with nothing over it),
// and once the strings are loaded, the language of the texts.
class WebPageBridge {
public:
    static void Attach();
    static void Frame();
};
