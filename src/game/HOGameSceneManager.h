/*
 * Declares the scene's root component, with its authored references, the state of the running
 * level and the events that report it. Call InitForGame, then StartGame; after a find or a run-out
 * countdown, the listener is expected to hand the items back through RemoveFindedItems, since the
 * component does not remove them itself. Items, camera and controller are held through eng::Ref
 * and tested before use in many places, because scene objects can be destroyed while the manager
 * lives on.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/render/Camera.h"

#include <functional>
#include <string>
#include <vector>

class HOGameBackground;
class HOGameCam;
class HOGameHiddenItem;
class HOGameHiddenItemPatch;
class HOGamePassiveItem;

// Root component of every hidden-object scene. Set up by the gameplay controller for one level:
// takes over the camera, picks and orders the searched items, picks the bomb, restores an
// interrupted level, then turns taps into finds or misses and runs the bomb countdown.
class HOGameSceneManager : public eng::Component
{
public:
    // Miss statistics for one item, kept by name so that they survive the item's destruction.
    struct TopWrongElement
    {
        std::string Name;
        int32_t WrongCounter = 0;
        // Once true, further misses no longer raise WrongCounter.
        bool Founded = false;
    };

    using ItemList = std::vector<eng::Ref<HOGameHiddenItem>>;

    // Seconds taken off the bomb per tick, and the real-time length of a tick.
    static constexpr double kBombTick = 0.05;

    // Preference keys of the in-progress level.
    static constexpr const char* kKeyNamesOnStart = "quillmoss_seekcozy_active_item_names_on_start";
    static constexpr const char* kKeyNames = "quillmoss_seekcozy_active_item_names";
    // Slots parallel to kKeyNames: entry n here belongs to name n there.
    static constexpr const char* kKeyIndexes = "quillmoss_seekcozy_active_item_indexes";
    // May differ from the mode the level was set up with, in which case restoreData lets the saved
    // one win over "bomb".
    static constexpr const char* kKeyModeName = "quillmoss_seekcozy_hogmodename";
    // This key and the two below exist only while a bomb is left to find; WriteData deletes them
    // otherwise.
    static constexpr const char* kKeyBombName = "quillmoss_seekcozy_active_itembomb_name";
    static constexpr const char* kKeyBombSecTotal = "quillmoss_seekcozy_active_itembomb_sec_total";
    static constexpr const char* kKeyBombSec = "quillmoss_seekcozy_active_itembomb_sec";

    HOGameSceneManager() = default;
    // Template copies carry the authored fields (references remapped by the copy), no run-time state.
    HOGameSceneManager(const HOGameSceneManager& other);

    // ---- authored ----
    eng::Ref<eng::Camera> hogCamera;
    int32_t SceneWidth = 512;
    int32_t SceneHeight = 512;
    // Holds the items of all difficulties and layouts; InitForGame selects from them by object
    // name.
    ItemList hiddenItems;
    eng::Ref<HOGameBackground> backgroundItem;
    std::vector<eng::Ref<HOGamePassiveItem>> passiveItems;
    std::vector<eng::Ref<HOGameHiddenItemPatch>> patchItems;

    // ---- run time ----
    std::string mCurModeName;
    int32_t mCurDiff = 0;
    int32_t mCurLayout = 0;
    int32_t mClosingWordsTimerSec = 0;
    // Position among the eligible items, not a slot; -1 means a random choice.
    int32_t mBombIndx = -1;
    // Stays null if InitForGame receives no camera.
    eng::Ref<HOGameCam> hoGameCam;
    // Items of the level not yet removed; ActiveItemsCnt counts the unfound ones here.
    ItemList activeInSessionItems;
    // What the find methods, the bomb choice and the saves work on. It is changed together with
    // activeInSessionItems.
    ItemList activeItemsInSearch;
    // Not shortened by finds, so its Refs can point to items that have since been destroyed.
    ItemList activeItemsAtStart;
    // The bomb while its countdown matters; setting it to null makes the countdown task end.
    eng::Ref<HOGameHiddenItem> needFindModItem;
    eng::Ref<HOGameHiddenItem> selectedItem1;
    ItemList hintItems;
    std::vector<TopWrongElement> mTopWrongElemsList;
    // Seconds left, while closeSecTotalDur is the full length that the percentage is based on.
    double closeWordSec = 0.0;
    double closeSecTotalDur = 0.0;
    eng::Vector2 leftUIItemsRect;
    eng::Vector2 rightUIItemsRect;

    // ---- events ----
    eng::Event<const std::vector<HOGameHiddenItem*>&> OnItemFindedEvent;
    eng::Event<HOGameHiddenItem*> OnItemCloseWordStartEvent;
    // The float is the elapsed share in percent, rising towards 100, not the time left.
    eng::Event<HOGameHiddenItem*, float> OnItemCloseWordProgressEvent;
    // Carries the bomb as a one-element list, the form that RemoveFindedItems takes.
    eng::Event<const std::vector<HOGameHiddenItem*>&> OnItemCloseWordCompleteEvent;
    eng::Event<> OnMistakeClickEvent;
    eng::Event<HOGameHiddenItem*> OnNeedShowNightEffectEvent;
    // Passes on HOGameCam's static event, so listeners can subscribe to the manager instead of the
    // camera class.
    eng::Event<> OnCamPosChangedEvent;

    // ---- class-wide ----
    static HOGameSceneManager* Instance();
    static bool CanInput();
    static void SetCanInput(bool canInput);
    static HOGameHiddenItem* TutorialItem();
    static void SetTutorialItem(HOGameHiddenItem* item);
    static eng::Camera* HogCamera();

    // "_silhouette_{diff}_{layout}" in silhouette mode, else "_item01_diff{diff}_layout_{layout}".
    static std::string SelectionPattern(const std::string& modeName, int diff, int layout);

    // ---- level ----
    void InitForGame(const std::string& curModeName, int diff, int layout, int closedWordsTimerSecs, int bombIndx,
                     bool needRestore, eng::Camera* usecam, const std::string& tutorialItemName);
    void StartGame(bool needRestore);
    void ContinueGame();
    void DeactivateClosedWordsMode();
    // Destroys the items' game objects immediately; the pointers are dead afterwards.
    void RemoveFindedItems(const std::vector<HOGameHiddenItem*>& items);

    HOGameHiddenItem* FindItemContainName(const std::string& name) const;
    HOGameHiddenItem* FindRandomItem() const;
    HOGameHiddenItem* FindAndShakeAnimItemContainName(const std::string& name);

    void SaveData();
    // SaveData's keys without the flush, for a caller that saves more in the same write.
    void WriteData();
    // Flushes by itself, and is meant for the untouched list of a fresh level.
    void SaveStartData();

    void ZoomOutCam(std::function<void()> completeCallback);
    void ZoomOutAndMoveCam(eng::Vector3 newLocalCamPos, float dur, std::function<void()> completeCallback);
    void SetCamLeftPos();
    void SetBlockedRects(eng::Vector2 _leftRect, eng::Vector2 _rightRect);

    eng::Camera* HogCam() const { return hogCamera.Get(); }
    float CameraOrtoSize() const;
    float CameraZoomValue() const;
    eng::Vector2 SceneResolution() const;
    const ItemList& HiddenItems() const { return hiddenItems; }
    const ItemList& ActiveItemsInSearch() const { return activeItemsInSearch; }
    const ItemList& ActiveItemsAtStart() const { return activeItemsAtStart; }
    int ActiveItemsCnt() const;
    // Turns false on the tap that finds the last item, before that item is removed.
    bool ExistsItemsToSearch() const { return ActiveItemsCnt() > 0; }
    std::vector<TopWrongElement> TopWrongItemsList() const;
    HOGameHiddenItem* BombItem() const;
    const std::string& CurModeName() const { return mCurModeName; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applyMaterials();
    void setupGameModificators();
    void updateGameModificators();
    void restoreData();
    void startCloseWordTimer();
    void continueCloseWordTimer();
    void stopCloseWordTimer();
    eng::Task closeWordTimer();

    void onItemClick(HOGameHiddenItem* item);
    void onBackgroundClick();
    void onMistakeClick();
    bool cameraBusy() const;

    // Kept so that a restart or stop can end the running countdown; it is reset to an empty handle
    // after each stop.
    eng::TaskHandle mCloseWordTask;
};
