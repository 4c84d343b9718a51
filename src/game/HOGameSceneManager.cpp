/*
 * Runs one hidden-object level, from choosing its items to the last find. InitForGame comes first:
 * it filters hiddenItems by object name, shuffles the matches and fills the three active lists,
 * from which StartGame builds the miss counters before it starts the bomb countdown. Taps arrive
 * in onItemClick and onBackgroundClick, which update flags and counters and then inform listeners
 * through events; a found item stays in the lists until RemoveFindedItems is called. The countdown
 * task shares needFindModItem and closeWordSec with the save and restore code. The instance, input
 * flag, tutorial item and camera are statics shared by all managers.
 */
#include "game/HOGameSceneManager.h"

#include "game/HOGameBackground.h"
#include "game/HOGameCam.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameHiddenItemPatch.h"
#include "game/HOGamePassiveItem.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {
HOGameSceneManager* s_instance = nullptr;
bool s_canInput = false;
eng::Ref<HOGameHiddenItem> s_tutorialItem;
eng::Ref<eng::Camera> s_hogCamera;

// The statics above outlive any single manager, so their starting values are registered here as a
// reset; a new static in this namespace needs a line in the lambda too.
const bool s_registered = eng::StaticState::Register([] {
    s_instance = nullptr;
    s_canInput = false;
    s_tutorialItem = nullptr;
    s_hogCamera = nullptr;
});

std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reverse of join. Empty fields are kept because positions carry meaning: names and indexes are
// matched by place. An empty string gives an empty vector.
std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        parts.push_back(part);
    // getline reports no field after a final comma, so it is added by hand: "a,b," yields "a", "b"
    // and "", three parts rather than two.
    if (!s.empty() && s.back() == ',')
        parts.emplace_back();
    return parts;
}

// Values are written without escaping, so a name must not contain a comma if split is to return it
// whole.
template <typename T>
std::string join(const std::vector<T>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        if constexpr (std::is_same_v<T, std::string>)
            out += values[i];
        else
            out += std::to_string(values[i]);
    }
    return out;
}

// Accepts the text only if all of it is a number: "12x" stops after two of three characters and
// returns false. In that case out has already been set to 12, so a caller must not use out after a
// failure.
bool parseInt(const std::string& text, int& out)
{
    try {
        size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Removes every reference to the item and keeps the order of the rest; an item that is not in the
// list changes nothing.
void removeItem(HOGameSceneManager::ItemList& list, const HOGameHiddenItem* item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& ref) { return ref.Get() == item; }),
               list.end());
}
} // namespace

// Members missing from this list start from their defaults, so a copy has no listeners, no active
// items and no countdown. A new authored field has to be added here or copies will lose it.
HOGameSceneManager::HOGameSceneManager(const HOGameSceneManager& other)
    : eng::Component(other),
      hogCamera(other.hogCamera),
      SceneWidth(other.SceneWidth),
      SceneHeight(other.SceneHeight),
      hiddenItems(other.hiddenItems),
      backgroundItem(other.backgroundItem),
      passiveItems(other.passiveItems),
      patchItems(other.patchItems),
      leftUIItemsRect(other.leftUIItemsRect),
      rightUIItemsRect(other.rightUIItemsRect)
{
}

HOGameSceneManager* HOGameSceneManager::Instance()
{
    return s_instance;
}

bool HOGameSceneManager::CanInput()
{
    return s_canInput;
}

// While this is false, background taps are ignored, the countdown waits before its next tick, and
// item taps count only if a tutorial item is set.
void HOGameSceneManager::SetCanInput(bool canInput)
{
    s_canInput = canInput;
}

HOGameHiddenItem* HOGameSceneManager::TutorialItem()
{
    return s_tutorialItem.Get();
}

void HOGameSceneManager::SetTutorialItem(HOGameHiddenItem* item)
{
    s_tutorialItem = item;
}

eng::Camera* HOGameSceneManager::HogCamera()
{
    return s_hogCamera.Get();
}

// The result is searched for inside a lower-cased object name, so it must itself stay lower case.
// Difficulty 2 and layout 1 give "_silhouette_2_1" in silhouette mode and "_item01_diff2_layout_1"
// in any other, bomb mode included.
std::string HOGameSceneManager::SelectionPattern(const std::string& modeName, int diff, int layout)
{
    if (modeName == "silhouette")
        return eng::Format("_silhouette_{0}_{1}", diff, layout);
    return eng::Format("_item01_diff{0}_layout_{1}", diff, layout);
}

void HOGameSceneManager::Awake()
{
    eng::SingleInstance<HOGameSceneManager>::Take(s_instance, this);
    // Publishes the authored camera for now; InitForGame replaces it when it is given another one.
    s_hogCamera = hogCamera.Get();
}

void HOGameSceneManager::OnDestroy()
{
    // The countdown coroutine works on this object's members, so it has to stop before they are
    // cleared.
    StopAllTasks();
    if (HOGameBackground* bg = backgroundItem.Get())
        bg->OnPointerDownEvent.Remove(this);
    // This event is a static of HOGameCam and outlives the manager; a handler left behind would
    // call into a destroyed object.
    HOGameCam::OnCamPosChangedEvent.Remove(this);
    // The shared camera and tutorial item are cleared only if Release returns true, so a manager
    // that does not hold the instance slot leaves them untouched.
    if (eng::SingleInstance<HOGameSceneManager>::Release(s_instance, this)) {
        s_hogCamera = nullptr;
        s_tutorialItem = nullptr;
    }
    activeInSessionItems.clear();
    activeItemsInSearch.clear();
    activeItemsAtStart.clear();
    hintItems.clear();
    hiddenItems.clear();
    needFindModItem = nullptr;
    selectedItem1 = nullptr;
}

// Call this before StartGame. With a null usecam the authored camera stays and no HOGameCam is
// added; cameraBusy then reports false and the zoom methods complete at once. The later steps
// depend on order: slots are assigned before the bomb is picked, and the tutorial item is looked
// up after a restore has narrowed the lists.
void HOGameSceneManager::InitForGame(const std::string& curModeName, int diff, int layout, int closedWordsTimerSecs,
                                     int bombIndx, bool needRestore, eng::Camera* usecam,
                                     const std::string& tutorialItemName)
{
    // 1. The game's camera replaces the template's own.
    if (usecam) {
        // The position is copied before the old camera is destroyed. The inequality test keeps the
        // method from destroying the very camera it was handed.
        if (eng::Camera* own = hogCamera.Get(); own && own != usecam) {
            usecam->transform()->SetPosition(own->transform()->position());
            eng::Object::DestroyImmediate(own->gameObject());
        }
        hogCamera = usecam;
        // The static may still refer to the camera destroyed above, so it has to follow the
        // member.
        s_hogCamera = usecam;
        // Controllers of earlier levels are retired here, so only the newest one reads the fingers.
        for (HOGameCam* old : usecam->gameObject()->GetComponents<HOGameCam>())
            eng::Object::DestroyImmediate(old);
        hoGameCam = usecam->gameObject()->AddComponent<HOGameCam>();
        // Removing first keeps a repeated InitForGame from relaying each camera move twice.
        HOGameCam::OnCamPosChangedEvent.Remove(this);
        HOGameCam::OnCamPosChangedEvent.Add(this, [this] { OnCamPosChangedEvent.Invoke(); });
    }

    // 2.
    mCurModeName = curModeName;
    mCurDiff = diff;
    mCurLayout = layout;
    mClosingWordsTimerSec = closedWordsTimerSecs;
    mBombIndx = bombIndx;

    // 3. and 4.
    applyMaterials();
    if (HOGameBackground* bg = backgroundItem.Get())
        bg->OnPointerDownEvent.Add(this, [this] { onBackgroundClick(); });

    // 5.-8. Items whose object name carries the pattern take part, in random order.
    const std::string pattern = SelectionPattern(mCurModeName, mCurDiff, mCurLayout);
    ItemList candidates;
    for (const auto& ref : hiddenItems)
        if (HOGameHiddenItem* item = ref.Get();
            item != nullptr && lower(item->gameObject()->name()).find(pattern) != std::string::npos)
            candidates.push_back(ref);
    ItemList shuffled;
    // Draws without replacement: each pick leaves candidates, so an item appears once in shuffled
    // and the loop ends after as many rounds as there were matches. Range's upper bound has to be
    // exclusive, since the result is used directly as an index.
    while (!candidates.empty()) {
        const int pick = eng::Random::Range(0, static_cast<int>(candidates.size()));
        shuffled.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + pick);
    }
    if (shuffled.empty())
        eng::Log::Warning(eng::Format("[HOGameSceneManager::InitForGame] no item matches the pattern {0}", pattern));
    // All three lists start equal and drift apart later: RemoveFindedItems shortens the first two,
    // while activeItemsAtStart keeps the full set the level began with.
    activeInSessionItems = shuffled;
    activeItemsInSearch = shuffled;
    activeItemsAtStart = shuffled;

    // 9.-10.
    for (size_t i = 0; i < shuffled.size(); ++i) {
        HOGameHiddenItem* item = shuffled[i].Get();
        item->EnableSearch();
        // The shuffled position becomes the item's slot. It does not change when other items are
        // found, which is why WriteData stores it separately from the list order.
        item->SearchIndx = static_cast<int32_t>(i);
        item->OnItemClickEvent.Add(this, [this](HOGameHiddenItem* clicked) { onItemClick(clicked); });
    }
    // Items of other difficulties or layouts stay in the scene but are made passive.
    for (const auto& ref : hiddenItems) {
        HOGameHiddenItem* item = ref.Get();
        if (item && std::none_of(shuffled.begin(), shuffled.end(), [item](const auto& s) { return s.Get() == item; }))
            item->SetPassive();
    }

    // 11.-12.
    setupGameModificators();
    // The bomb has been picked by now, and restoreData may replace or clear it. The start set is
    // saved for a fresh level only; saving it on a restore would overwrite the list that
    // restoreData needs.
    if (needRestore)
        restoreData();
    else
        SaveStartData();

    // 13.
    s_tutorialItem = nullptr;
    // The search runs over the list as restored, so an item found in an earlier session cannot
    // become the tutorial item. Case is ignored on both sides, and without a match the tutorial
    // item stays null.
    if (!tutorialItemName.empty()) {
        const std::string wanted = lower(tutorialItemName);
        for (const auto& ref : activeInSessionItems)
            if (HOGameHiddenItem* item = ref.Get(); item != nullptr && lower(item->itemName) == wanted) {
                s_tutorialItem = item;
                break;
            }
    }
}

void HOGameSceneManager::applyMaterials()
{
    std::shared_ptr<eng::Material> mat = eng::Resources::Load<eng::Material>("Materials/DefSpriteMaterial");
    // One material instance is shared by the background, hidden items, passive items and patches;
    // a default one stands in when the resource does not load.
    if (!mat)
        mat = eng::Material::CreateDefault();
    if (HOGameBackground* bg = backgroundItem.Get())
        bg->SetMaterials(mat);
    for (const auto& ref : hiddenItems)
        if (HOGameHiddenItem* item = ref.Get()) {
            item->LowerName();
            item->SetMaterials(mat);
        }
    for (const auto& ref : passiveItems)
        if (HOGamePassiveItem* item = ref.Get())
            item->SetMaterials(mat);
    for (const auto& ref : patchItems)
        if (HOGameHiddenItemPatch* item = ref.Get())
            item->SetMaterials(mat);
}

// Picks the bomb among items that are not closed and not in slot 2. mBombIndx counts within that
// filtered list, not in slots: with five open items the eligible slots are 0, 1, 3 and 4, so index
// 2 picks slot 3. An index of -1 asks for a random item; any other index out of range is logged
// and also ends in a random pick.
void HOGameSceneManager::setupGameModificators()
{
    needFindModItem = nullptr;
    if (mCurModeName != "bomb")
        return;
    ItemList eligible;
    for (const auto& ref : activeItemsInSearch)
        if (HOGameHiddenItem* item = ref.Get(); item && !item->isClosed && item->SearchIndx != 2)
            eligible.push_back(ref);
    if (eligible.empty()) {
        eng::Log::Error("[HOGameSceneManager::setupGameModificators] bomb level without an eligible bomb item");
        return;
    }
    int pick = mBombIndx;
    if (pick == -1) {
        pick = eng::Random::Range(0, static_cast<int>(eligible.size()));
    } else if (pick < 0 || pick >= static_cast<int>(eligible.size())) {
        eng::Log::Error(eng::Format("[HOGameSceneManager::setupGameModificators] bomb index {0} out of {1} eligible items; "
                                    "taking a random one",
                                    mBombIndx, eligible.size()));
        pick = eng::Random::Range(0, static_cast<int>(eligible.size()));
    }
    needFindModItem = eligible[pick];
}

// Forgets the bomb once it is no longer searched for. This also ends the countdown, because
// closeWordTimer returns at the next tick that finds no bomb.
void HOGameSceneManager::updateGameModificators()
{
    HOGameHiddenItem* bomb = needFindModItem.Get();
    if (!bomb)
        return;
    const bool stillSearched = std::any_of(activeItemsInSearch.begin(), activeItemsInSearch.end(),
                                           [bomb](const auto& ref) { return ref.Get() == bomb; });
    if (!stillSearched)
        needFindModItem = nullptr;
}

// Applies the saved lists to the freshly shuffled items, matching by itemName. The start names
// rebuild activeItemsAtStart, the remaining names narrow the search, and in bomb mode the mode,
// bomb and remaining time follow. If the remaining names are empty, the shuffled set stays as it
// is.
void HOGameSceneManager::restoreData()
{
    const std::string names = eng::PlayerPrefs::GetString(kKeyNames, "");
    const std::string namesOnStart = eng::PlayerPrefs::GetString(kKeyNamesOnStart, "");
    const std::string indexes = eng::PlayerPrefs::GetString(kKeyIndexes, "");
    // A copy is needed, because activeItemsInSearch is cleared and refilled while this list is
    // being walked.
    const ItemList search = activeItemsInSearch;
    activeItemsAtStart.clear();

    if (!namesOnStart.empty()) {
        const std::vector<std::string> startNames = split(namesOnStart);
        for (const auto& ref : search) {
            HOGameHiddenItem* item = ref.Get();
            const auto at = std::find(startNames.begin(), startNames.end(), item->itemName);
            if (at != startNames.end()) {
                // SaveStartData wrote the names in slot order, so the position in the saved string
                // is the slot. Items still searched for get their slot from the saved indexes
                // further down.
                item->SearchIndx = static_cast<int32_t>(at - startNames.begin());
                activeItemsAtStart.push_back(ref);
            }
        }
    }

    if (!names.empty()) {
        const std::vector<std::string> leftNames = split(names);
        const std::vector<std::string> leftIndexes = indexes.empty() ? std::vector<std::string>{} : split(indexes);
        activeInSessionItems.clear();
        activeItemsInSearch.clear();
        for (size_t i = 0; i < search.size(); ++i) {
            HOGameHiddenItem* item = search[i].Get();
            const auto at = std::find(leftNames.begin(), leftNames.end(), item->itemName);
            // Not among the remaining names means found earlier: the item is switched off and left
            // out of the search, yet it may still be in activeItemsAtStart.
            if (at == leftNames.end()) {
                item->SetPassive();
                item->DisableSearch();
                item->HidePatchImage();
                item->gameObject()->SetActive(false);
                continue;
            }
            // Names and indexes are parallel lists. With names "cup,key" and indexes "4,1", key is
            // at position 1 and gets slot 1, cup gets slot 4, and the sort below puts key first.
            const size_t pos = static_cast<size_t>(at - leftNames.begin());
            int slot = static_cast<int>(i);
            if (!leftIndexes.empty()) {
                if (pos >= leftIndexes.size() || !parseInt(leftIndexes[pos], slot)) {
                    eng::Log::Error(eng::Format("[HOGameSceneManager::restoreData] bad saved slot for {0}; keeping {1}",
                                                item->itemName, i));
                    // parseInt may have stored a partial number before failing, so the fallback is
                    // set again.
                    slot = static_cast<int>(i);
                }
            }
            item->SearchIndx = slot;
            activeItemsInSearch.push_back(search[i]);
        }
        // Brings the items from this session's shuffle back into slot order; items with equal
        // slots keep their shuffled order.
        std::stable_sort(activeItemsInSearch.begin(), activeItemsInSearch.end(),
                         [](const auto& a, const auto& b) { return a->SearchIndx < b->SearchIndx; });
        activeInSessionItems = activeItemsInSearch;
        if (activeItemsAtStart.empty())
            activeItemsAtStart = activeItemsInSearch;
        if (activeItemsInSearch.empty())
            eng::Log::Error("[HOGameSceneManager::restoreData] no saved item name matches this level's items");
    }
    if (activeItemsAtStart.empty() && !activeItemsInSearch.empty()) {
        // The store does not say which items the level started with (damaged or cleared): the panel
        // then shows the items in search, in their slots, rather than nothing.
        eng::Log::Warning("[HOGameSceneManager::restoreData] no saved start set; the panel shows the items in search");
        activeItemsAtStart = activeItemsInSearch;
    }

    if (mCurModeName != "bomb")
        return;
    const std::string savedMode = eng::PlayerPrefs::GetString(kKeyModeName, "");
    // A level saved after DeactivateClosedWordsMode has another mode name. Taking it over makes
    // StartGame skip the countdown.
    if (!savedMode.empty() && savedMode != mCurModeName) {
        mCurModeName = savedMode;
        return;
    }
    const std::string bombName = eng::PlayerPrefs::GetString(kKeyBombName, "");
    // WriteData deletes this key when no bomb is left to find, so an empty name clears the bomb
    // picked during set-up.
    if (bombName.empty()) {
        stopCloseWordTimer();
        needFindModItem = nullptr;
        return;
    }
    for (const auto& ref : activeItemsInSearch)
        if (ref->itemName == bombName) {
            needFindModItem = ref;
            // Only the remaining time is read back; continueCloseWordTimer sets the total from the
            // level's own setting.
            closeWordSec = eng::PlayerPrefs::GetFloat(kKeyBombSec, 0.0f);
            return;
        }
    eng::Log::Error(eng::Format("[HOGameSceneManager::restoreData] saved bomb {0} is not in this level", bombName));
}

// Needs the lists from InitForGame. Miss counters begin at zero even for a restored level, and
// needRestore decides whether the countdown keeps the restored time or starts in full.
void HOGameSceneManager::StartGame(bool needRestore)
{
    mTopWrongElemsList.clear();
    for (const auto& ref : activeInSessionItems)
        if (ref)
            mTopWrongElemsList.push_back({ref->itemName, 0, false});
    if (mCurModeName != "bomb")
        return;
    if (needRestore)
        continueCloseWordTimer();
    else
        startCloseWordTimer();
}

void HOGameSceneManager::ContinueGame()
{
    if (mCurModeName == "bomb")
        continueCloseWordTimer();
}

// Changes the mode name alone. StartGame and ContinueGame then start no countdown, and WriteData
// drops the bomb keys; needFindModItem and a running task are not touched.
void HOGameSceneManager::DeactivateClosedWordsMode()
{
    mCurModeName = "standart";
}

void HOGameSceneManager::startCloseWordTimer()
{
    stopCloseWordTimer();
    closeWordSec = closeSecTotalDur = mClosingWordsTimerSec;
    mCloseWordTask = StartTask(closeWordTimer());
}

// Differs from startCloseWordTimer in leaving closeWordSec alone, so the countdown resumes from
// the time left.
void HOGameSceneManager::continueCloseWordTimer()
{
    stopCloseWordTimer();
    closeSecTotalDur = mClosingWordsTimerSec;
    mCloseWordTask = StartTask(closeWordTimer());
}

// Both starters call this first, so two tasks never take time off the same counter.
void HOGameSceneManager::stopCloseWordTimer()
{
    if (mCloseWordTask)
        StopTask(mCloseWordTask);
    mCloseWordTask = {};
}

// Counts closeWordSec down in steps of kBombTick and reports elapsed time as a percentage. With a
// total of 30 and 20 seconds left, (30 - 20) / 0.3 gives about 33.3. Without a bomb it ends before
// raising any event.
eng::Task HOGameSceneManager::closeWordTimer()
{
    if (!needFindModItem)
        co_return;
    OnItemCloseWordStartEvent.Invoke(needFindModItem.Get());
    while (true) {
        // Input is checked between ticks, so a pause that begins during a wait still costs that
        // one tick.
        if (!s_canInput)
            co_await eng::WaitUntil([] { return s_canInput; });
        co_await eng::WaitRealSeconds(static_cast<float>(kBombTick));
        closeWordSec -= kBombTick;
        // Read again after every wait, since the bomb may have been found and removed in the
        // meantime.
        HOGameHiddenItem* bomb = needFindModItem.Get();
        if (!bomb)
            co_return;
        const float elapsed = static_cast<float>((closeSecTotalDur - closeWordSec) / (closeSecTotalDur / 100.0));
        OnItemCloseWordProgressEvent.Invoke(bomb, elapsed);
        if (closeWordSec <= 0.0) {
            // The bomb is forgotten before the event is raised, so listeners already see BombItem
            // as null; the local pointer still names the item for them. It stays in the active
            // lists until RemoveFindedItems is called.
            removeItem(hintItems, bomb);
            needFindModItem = nullptr;
            OnItemCloseWordCompleteEvent.Invoke(std::vector<HOGameHiddenItem*>{bomb});
            co_return;
        }
    }
}

// Null entries are skipped. The game objects are destroyed immediately, so list each item once and
// do not use the pointers afterwards.
void HOGameSceneManager::RemoveFindedItems(const std::vector<HOGameHiddenItem*>& items)
{
    bool bombRemoved = false;
    for (HOGameHiddenItem* item : items) {
        if (!item)
            continue;
        // The comparison has to come before the item is destroyed below.
        if (item == needFindModItem.Get())
            bombRemoved = true;
        removeItem(activeInSessionItems, item);
        removeItem(activeItemsInSearch, item);
        eng::Object::DestroyImmediate(item->gameObject());
    }
    if (bombRemoved)
        updateGameModificators();
}

// Found items that still wait for removal are not counted, so the result reaches zero on the tap
// that finds the last item.
int HOGameSceneManager::ActiveItemsCnt() const
{
    return static_cast<int>(std::count_if(activeInSessionItems.begin(), activeInSessionItems.end(),
                                          [](const auto& ref) { return ref && !ref->IsFounded; }));
}

// Returns a sorted copy without the zero counters: cup 2, key 0, hat 3 becomes hat, cup. Equal
// counters keep the order of the session list.
std::vector<HOGameSceneManager::TopWrongElement> HOGameSceneManager::TopWrongItemsList() const
{
    std::vector<TopWrongElement> list;
    for (const TopWrongElement& e : mTopWrongElemsList)
        if (e.WrongCounter > 0)
            list.push_back(e);
    std::stable_sort(list.begin(), list.end(),
                     [](const TopWrongElement& a, const TopWrongElement& b) { return a.WrongCounter > b.WrongCounter; });
    return list;
}

bool HOGameSceneManager::cameraBusy() const
{
    const HOGameCam* cam = hoGameCam.Get();
    return cam != nullptr && (cam->IsMoving() || cam->NowInZoom());
}

// Turns a tap into a find, or into a miss if the item is closed. With input off, any set tutorial
// item lets the tap through; it is not compared with the tapped item.
void HOGameSceneManager::onItemClick(HOGameHiddenItem* item)
{
    eng::Log::Info("Item clicked:" + item->itemName);
    if (!s_canInput && !s_tutorialItem)
        return;
    if (item->isClosed) {
        onMistakeClick();
        return;
    }
    selectedItem1 = item;
    item->DisableSearch();
    // ActiveItemsCnt and WriteData go by this flag, so it is set before the event lets listeners
    // ask for either.
    item->IsFounded = true;
    item->HidePatchImage();
    removeItem(hintItems, item);
    for (TopWrongElement& e : mTopWrongElemsList)
        if (e.Name == item->itemName)
            e.Founded = true;
    OnItemFindedEvent.Invoke(std::vector<HOGameHiddenItem*>{item});
}

void HOGameSceneManager::onBackgroundClick()
{
    if (!s_canInput || cameraBusy())
        return;
    // Each rect holds a width and height measured from a screen corner at y = 0. On a screen 1000
    // wide with a right rect of (200, 150), a touch at (850, 100) is ignored, as 850 > 800 and 100
    // < 150.
    if (eng::Input::touchCount() > 0) {
        const eng::Vector2 p = eng::Input::GetTouch(0).position;
        const float w = static_cast<float>(eng::Screen::width());
        if ((p.x < leftUIItemsRect.x && p.y < leftUIItemsRect.y) ||
            (p.x > w - rightUIItemsRect.x && p.y < rightUIItemsRect.y))
            return;
    }
    onMistakeClick();
}

// Repeats the input and camera tests because onItemClick also comes here for closed items. Without
// an active touch nothing is counted.
void HOGameSceneManager::onMistakeClick()
{
    if (!s_canInput || cameraBusy() || eng::Input::touchCount() == 0)
        return;
    if (eng::Camera* cam = hogCamera.Get()) {
        const eng::Vector3 world = cam->ScreenToWorldPoint(eng::Vector3(eng::Input::GetTouch(0).position));
        const eng::Vector3 vp = cam->WorldToViewportPoint(world);
        // Viewport coordinates run from 0 to 1 across the camera's view; a touch outside it is no
        // miss.
        if (vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f)
            return;
    }
    // A miss is charged to every item still unfound. After two misses, a find of cup and one more
    // miss, cup stays at 2 and key stands at 3.
    for (TopWrongElement& e : mTopWrongElemsList)
        if (!e.Founded)
            ++e.WrongCounter;
    OnMistakeClickEvent.Invoke();
}

// Despite the name, itemName must match exactly, including case. The first match in the search
// list wins.
HOGameHiddenItem* HOGameSceneManager::FindItemContainName(const std::string& name) const
{
    for (const auto& ref : activeItemsInSearch)
        if (ref && ref->itemName == name)
            return ref.Get();
    return nullptr;
}

HOGameHiddenItem* HOGameSceneManager::FindRandomItem() const
{
    if (activeItemsInSearch.empty())
        return nullptr;
    return activeItemsInSearch[eng::Random::Range(0, static_cast<int>(activeItemsInSearch.size()))].Get();
}

// Lifts the item to z = 10 and hides its patch while it shakes, then undoes both. Returns null,
// with nothing changed, if the name is not being searched for.
HOGameHiddenItem* HOGameSceneManager::FindAndShakeAnimItemContainName(const std::string& name)
{
    HOGameHiddenItem* item = FindItemContainName(name);
    if (!item)
        return nullptr;
    const eng::Vector3 restPos = item->LocalPos();
    item->transform()->SetLocalPosition({restPos.x, restPos.y, 10.0f});
    eng::Ref<eng::GameObject> patch = item->patchItemGO;
    if (patch)
        patch->SetActive(false);
    OnNeedShowNightEffectEvent.Invoke(item);
    eng::Ref<HOGameHiddenItem> itemRef = item;
    // The callback runs later, when the item or patch may be gone; it therefore holds Refs and
    // tests them instead of keeping raw pointers.
    item->ShakeAnim([patch, itemRef, restPos] {
        if (patch)
            patch->SetActive(true);
        if (itemRef)
            itemRef->transform()->SetLocalPosition(restPos);
    });
    return item;
}

// Relies on the list still being in slot order, as it is right after the shuffle, because
// restoreData reads each name's position as its slot.
void HOGameSceneManager::SaveStartData()
{
    std::vector<std::string> names;
    for (const auto& ref : activeItemsInSearch)
        names.push_back(ref->itemName);
    eng::PlayerPrefs::SetString(kKeyNamesOnStart, join(names));
    eng::PlayerPrefs::Save();
}

void HOGameSceneManager::SaveData()
{
    WriteData();
    eng::PlayerPrefs::Save();
}

void HOGameSceneManager::WriteData()
{
    // An item tapped a moment ago stays in the list while its copy flies into the panel; it is found
    // all the same, so a restore must not bring it back (nor arm it again as the bomb). Only when
    // every item left is such a one are they kept, so that a restored level still ends with a find.
    ItemList saved;
    for (const auto& ref : activeItemsInSearch)
        if (ref && !ref->IsFounded)
            saved.push_back(ref);
    if (saved.empty())
        for (const auto& ref : activeItemsInSearch)
            if (ref)
                saved.push_back(ref);
    // Both lists are filled in one loop so that entry n of each belongs to the same item. Once the
    // item in slot 1 of three is found, the indexes saved are "0,2".
    std::vector<std::string> names;
    std::vector<int> indexes;
    for (const auto& ref : saved) {
        names.push_back(ref->itemName);
        indexes.push_back(ref->SearchIndx);
    }
    eng::PlayerPrefs::SetString(kKeyNames, join(names));
    eng::PlayerPrefs::SetString(kKeyIndexes, join(indexes));
    eng::PlayerPrefs::SetString(kKeyModeName, mCurModeName);
    HOGameHiddenItem* bomb = needFindModItem.Get();
    const bool bombSaved = bomb != nullptr && std::any_of(saved.begin(), saved.end(),
                                                          [bomb](const auto& ref) { return ref.Get() == bomb; });
    if (mCurModeName == "bomb" && bombSaved) {
        eng::PlayerPrefs::SetString(kKeyBombName, bomb->itemName);
        eng::PlayerPrefs::SetFloat(kKeyBombSecTotal, static_cast<float>(closeSecTotalDur));
        eng::PlayerPrefs::SetFloat(kKeyBombSec, static_cast<float>(closeWordSec));
    } else {
        // Old bomb keys must go, or a later restore would arm a bomb that has already been dealt
        // with.
        eng::PlayerPrefs::DeleteKey(kKeyBombName);
        eng::PlayerPrefs::DeleteKey(kKeyBombSecTotal);
        eng::PlayerPrefs::DeleteKey(kKeyBombSec);
    }
}

void HOGameSceneManager::ZoomOutCam(std::function<void()> completeCallback)
{
    if (HOGameCam* cam = hoGameCam.Get())
        cam->ZoomOut(std::move(completeCallback));
    else if (completeCallback)
        completeCallback(); // without a camera controller there is nothing to wait for
}

// Without a controller the camera does not move, and the callback runs before this method returns.
void HOGameSceneManager::ZoomOutAndMoveCam(eng::Vector3 newLocalCamPos, float dur, std::function<void()> completeCallback)
{
    if (HOGameCam* cam = hoGameCam.Get())
        cam->ZoomOutAndMoveToPos(newLocalCamPos, dur, std::move(completeCallback));
    else if (completeCallback)
        completeCallback();
}

void HOGameSceneManager::SetCamLeftPos()
{
    if (HOGameCam* cam = hoGameCam.Get())
        cam->SetLeftPos();
}

// Used by onBackgroundClick to ignore taps in the two corners; a zero vector blocks nothing there.
void HOGameSceneManager::SetBlockedRects(eng::Vector2 _leftRect, eng::Vector2 _rightRect)
{
    leftUIItemsRect = _leftRect;
    rightUIItemsRect = _rightRect;
}

// Returns 0 without a camera, so check the value before dividing by it.
float HOGameSceneManager::CameraOrtoSize() const
{
    return hogCamera ? hogCamera->orthographicSize : 0.0f;
}

float HOGameSceneManager::CameraZoomValue() const
{
    return hoGameCam ? hoGameCam->CurZoom() : 1.0f;
}

eng::Vector2 HOGameSceneManager::SceneResolution() const
{
    return {static_cast<float>(SceneWidth), static_cast<float>(SceneHeight)};
}

// Null once the countdown has run out or RemoveFindedItems has taken the bomb away.
HOGameHiddenItem* HOGameSceneManager::BombItem() const
{
    return needFindModItem.Get();
}
