#pragma once
#include <string>
#include <vector>

namespace baker {

// The string keys the game's code asks for, with how many composite-format arguments ({0}, {1}, ...) each call
// passes. Every strings file must hold all of them with exactly these placeholders.
class GameStringKeys {
public:
    struct Key {
        std::string key;
        int arguments;
    };
    static const std::vector<Key>& Required();
};

} // namespace baker
