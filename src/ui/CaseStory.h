#pragma once

#include <string>

// The case a scene tells, as the menus show it before and during its level: the scene's name and
// its one-line story, in the player's language. A scene without strings of its own (one added after
// the strings were written) shows the bundle's own English line, and says so in the log once.
class CaseStory
{
public:
    std::string name;
    std::string story;

    static constexpr const char* kNameKey = "key_scene_{0}_name";
    static constexpr const char* kStoryKey = "key_scene_{0}_story";

    // The case of the level about to be played (or in play).
    static CaseStory ForCurrentLevel();
    // By the scene's bundle name ("kitchen", "harbourwarehouse").
    static CaseStory ForScene(const std::string& sceneName);
    // The bundle's own title and English line (empty when the bundle cannot be read).
    static CaseStory FromBundle(const std::string& sceneName);
    // "TrainCompartment" -> "Train Compartment": a bundle's root name read as a title.
    static std::string TitleFromRootName(const std::string& rootName);
};
