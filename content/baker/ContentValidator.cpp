/*
 * Checks the game's JSON tables against each other and against the baked scenes' item lists,
 * collecting readable messages instead of stopping at the first problem. Validate is the entry
 * point: it clears the old results, runs one check per table and succeeds when no message was
 * recorded. Along the way it fills the level list and the tutorial items, which callers should
 * read only after it has run. The functions that take a scene's JSON text stand apart from this:
 * they walk the object tree and return their own message lists.
 */
#include "ContentValidator.h"

#include "OpeningView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <sstream>

namespace baker {

using json = nlohmann::json;

namespace {

// Taking an unsigned char matters: passing a negative char to tolower is undefined, and bytes of
// non-ASCII UTF-8 text are negative where char is signed.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Accepts lower-case letters, digits, underscore and hyphen. Callers lower the name first, so
// "Attic_2" passes as "attic_2", while "old attic" fails on the space.
bool ValidBundleName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!(std::islower(c) || std::isdigit(c) || c == '_' || c == '-'))
            return false;
    return true;
}

// Absent and wrongly typed fields both give the fallback, and 3.0 counts as wrongly typed because
// it is not an integer in JSON. The fallback therefore decides whether a check tolerates an absent
// field: choose a valid value to accept it, an invalid one to report it. If j is not an object,
// find gives end() and the fallback is returned as well.
int IntField(const json& j, const char* key, int fallback)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Callers cannot tell an absent field, a field of another type and an empty string apart; all
// three come back empty.
std::string StringField(const json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The opening brace makes the size 1, so a comma is added only from the second number on: {0,1},
// or {} for an empty set.
std::string Join(const std::set<int>& s)
{
    std::string out = "{";
    for (int v : s)
        out += (out.size() > 1 ? "," : "") + std::to_string(v);
    return out + "}";
}

std::string Rows(double row) { return std::to_string(static_cast<long>(std::lround(row))); }

// Where a hidden item's hit outline reaches in the picture: columns and rows (y up); all NaN when it has none.
struct OutlineExtent {
    double left, right, low, high;
};

// Walks a scene template, carrying each object's offset and scale down to its children, and hands every hidden
// item's name, item word and outline extent to `visit`.
template <typename Visit>
void WalkHiddenItems(const json& node, double offsetX, double offsetY, double scaleX, double scaleY, const Visit& visit)
{
    if (!node.is_object())
        return;
    double x = 0, y = 0, sx = 1, sy = 1;
    if (const auto t = node.find("transform"); t != node.end() && t->is_object()) {
        // A position is taken only when both of its first two entries are numbers; otherwise the
        // object stays at its parent's origin. The scale below follows the same rule and falls
        // back to 1.
        if (const auto p = t->find("position");
            p != t->end() && p->is_array() && p->size() >= 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
            x = (*p)[0].get<double>();
            y = (*p)[1].get<double>();
        }
        if (const auto s = t->find("scale");
            s != t->end() && s->is_array() && s->size() >= 2 && (*s)[0].is_number() && (*s)[1].is_number()) {
            sx = (*s)[0].get<double>();
            sy = (*s)[1].get<double>();
        }
    }
    // The object's position is stretched by its parents' scale but not by its own, which applies
    // to its outline and its children. Under a parent at (100, 50) with scale 2, a child at (10,
    // 5) with scale 0.5 has its origin at (120, 60) and a scale of 1, so its vertex (4, 0) lands
    // on column 124.
    const double originX = offsetX + x * scaleX, originY = offsetY + y * scaleY;
    const double localScaleX = scaleX * sx, localScaleY = scaleY * sy;
    const auto components = node.find("components");
    if (components != node.end() && components->is_array()) {
        bool hidden = false;
        std::string word;
        const double inf = std::numeric_limits<double>::infinity();
        // Starts inside out, so the first vertex sets all four edges. If no vertex is found, low
        // stays above high, which is how a lacking outline is recognised below.
        OutlineExtent extent{inf, -inf, inf, -inf};
        for (const auto& c : *components) {
            if (!c.is_object())
                continue;
            const std::string type = StringField(c, "type");
            const json fields = c.value("fields", json::object());
            if (type == "HOGameHiddenItem") {
                hidden = true;
                word = fields.is_object() ? StringField(fields, "itemName") : "";
            } else if (type == "PolygonCollider2D" && fields.is_object() && fields.contains("paths") &&
                       fields["paths"].is_array()) {
                // The paths of all the object's polygon colliders merge into one box. Malformed
                // paths and vertices are passed over, not reported.
                for (const auto& path : fields["paths"]) {
                    if (!path.is_array())
                        continue;
                    for (const auto& v : path)
                        if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
                            const double col = originX + v[0].get<double>() * localScaleX;
                            const double row = originY + v[1].get<double>() * localScaleY;
                            // Taking the minimum and maximum per vertex keeps the box right when a
                            // negative scale mirrors the outline.
                            extent.left = std::min(extent.left, col);
                            extent.right = std::max(extent.right, col);
                            extent.low = std::min(extent.low, row);
                            extent.high = std::max(extent.high, row);
                        }
                }
            }
        }
        // Decided after the whole component list has been read, because the collider may stand
        // before or after the hidden-item component.
        if (hidden) {
            if (extent.low > extent.high)
                extent = {std::nan(""), std::nan(""), std::nan(""), std::nan("")};
            visit(StringField(node, "name"), word, extent);
        }
    }
    // Children are walked whether or not this object is hidden itself, so items nested under plain
    // grouping objects are found too.
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children)
            WalkHiddenItems(child, originX, originY, localScaleX, localScaleY, visit);
}

} // namespace

// Returns one message per hidden item and bar that it reaches under, or an empty list when the
// items stay within the uncovered rows. An item tall enough to reach under both bars gets two
// messages.
std::vector<std::string> ContentValidator::ItemsUnderHud(const std::string& sceneName, const std::string& sceneJson,
                                                         const HudBands& bands)
{
    std::vector<std::string> errors;
    // With exceptions turned off, bad text gives a discarded value, which the next test turns into
    // a message.
    const json doc = json::parse(sceneJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(sceneName + ": scene.json is not a JSON object; its hidden items cannot be checked");
        return errors;
    }
    WalkHiddenItems(
        doc, 0.0, 0.0, 1.0, 1.0, [&](const std::string& object, const std::string& word, const OutlineExtent& e) {
            const double low = e.low, high = e.high;
            const std::string item = "hidden item \"" + word + "\" (" + object + ")";
            // Has to come first: comparisons with NaN are false, so an item without an outline
            // would otherwise pass both tests below.
            if (std::isnan(low)) {
                errors.push_back(sceneName + ": " + item + " has no hit outline");
                return;
            }
            // A row exactly on the limit still passes: with coveredAbove at 900, an item that
            // reaches 900 is accepted and one that reaches 901 is reported.
            if (high > bands.coveredAbove)
                errors.push_back(sceneName + ": " + item + " reaches up to row " + Rows(high) + " of " +
                                 Rows(HudBands::kPictureHeight) + ", under the level HUD's top bar (rows above " +
                                 Rows(bands.coveredAbove) + " are covered at the default zoom); move it down");
            if (low < bands.coveredBelow)
                errors.push_back(sceneName + ": " + item + " reaches down to row " + Rows(low) +
                                 ", under the level HUD's bottom bar (rows below " + Rows(bands.coveredBelow) +
                                 " are covered at the default zoom); move it up");
        });
    return errors;
}

// Checks that the items the tutorial hand points at lie inside the part of the picture the level
// opens on. The words must already be in lower case, because the names found in the scene are
// lowered before they are compared. With no words there is nothing to check, and the scene is not
// even parsed.
std::vector<std::string> ContentValidator::TutorialItemsOutOfView(const std::string& sceneName,
                                                                  const std::string& sceneJson,
                                                                  const std::set<std::string>& words,
                                                                  const HudBands& bands)
{
    std::vector<std::string> errors;
    if (words.empty())
        return errors;
    const json doc = json::parse(sceneJson, nullptr, false);
    double sceneWidth = 0;
    if (!doc.is_discarded() && doc.is_object())
        if (const auto components = doc.find("components"); components != doc.end() && components->is_array())
            for (const auto& c : *components)
                if (c.is_object() && StringField(c, "type") == "HOGameSceneManager" && c.contains("fields") &&
                    c["fields"].is_object() && c["fields"].contains("SceneWidth") &&
                    c["fields"]["SceneWidth"].is_number())
                    sceneWidth = c["fields"]["SceneWidth"].get<double>();
    // Also catches text that did not parse, since the width then stays at 0. Without a width the
    // opening view cannot be worked out.
    if (sceneWidth <= 0) {
        errors.push_back(sceneName + ": scene.json has no SceneWidth; its tutorial items cannot be checked");
        return errors;
    }
    const OpeningView view = OpeningView::ForScene(sceneWidth, bands);
    std::set<std::string> seen;
    WalkHiddenItems(
        doc, 0.0, 0.0, 1.0, 1.0, [&](const std::string& object, const std::string& word, const OutlineExtent& e) {
            // Several objects may carry the same word, and each of them has to lie in view.
            if (!words.contains(Lower(word)))
                return;
            // Noted before the view test, so an item that is present but out of view is not also
            // reported as not being in the scene.
            seen.insert(Lower(word));
            if (std::isnan(e.low) || !view.Holds(e.left, e.right, e.low, e.high))
                errors.push_back(sceneName + ": tutorial item \"" + word + "\" (" + object + ") spans columns " +
                                 Rows(e.left) + ".." + Rows(e.right) + ", rows " + Rows(e.low) + ".." + Rows(e.high) +
                                 "; the level opens on columns " + Rows(view.left) + ".." + Rows(view.right) +
                                 ", rows " + Rows(view.rows.coveredBelow) + ".." + Rows(view.rows.coveredAbove) +
                                 " on every screen shape, and the pointing hand must show it there");
        });
    // The walk can report only items it meets; this catches words that no hidden item carries.
    for (const auto& word : words)
        if (!seen.count(word))
            errors.push_back(sceneName + ": tutorial item \"" + word + "\" is not a hidden item of the scene");
    return errors;
}

// Checks the least a scene needs for play: a manager on the root with a usable size, and at least
// one hidden item. It gathers all the problems unless the text is not a JSON object at all.
std::vector<std::string> ContentValidator::SceneCannotBeWon(const std::string& sceneName, const std::string& sceneJson)
{
    std::vector<std::string> errors;
    const json doc = json::parse(sceneJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(sceneName + ": scene.json is not a JSON object");
        return errors;
    }
    // Points into doc, which outlives it here. Only the root's own components are searched, and
    // the last match is used.
    const json* manager = nullptr;
    if (const auto components = doc.find("components"); components != doc.end() && components->is_array())
        for (const auto& c : *components)
            if (c.is_object() && StringField(c, "type") == "HOGameSceneManager")
                manager = &c;
    if (!manager) {
        errors.push_back(sceneName + ": the root has no HOGameSceneManager");
    } else {
        const json fields = manager->value("fields", json::object());
        // Sizes must be JSON integers, so 1920.0 is refused as well as 0 and negative values. The
        // iterator is followed only once fields is known to be an object that holds the key, and
        // the message quotes the value found or says "absent".
        for (const char* key : {"SceneWidth", "SceneHeight"}) {
            const auto v = fields.is_object() ? fields.find(key) : fields.end();
            if (!fields.is_object() || v == fields.end() || !v->is_number_integer() || v->get<long long>() <= 0)
                errors.push_back(sceneName + ": " + key + " must be a positive whole number of scene units, not " +
                                 (fields.is_object() && v != fields.end() ? v->dump() : std::string("absent")));
        }
    }
    // Items without an outline count here too; this test asks only whether there is anything to
    // find.
    int hidden = 0;
    WalkHiddenItems(doc, 0.0, 0.0, 1.0, 1.0,
                    [&](const std::string&, const std::string&, const OutlineExtent&) { ++hidden; });
    if (hidden == 0)
        errors.push_back(sceneName + ": the scene has no hidden item; no level in it could be won");
    return errors;
}

const std::vector<std::string>& ContentValidator::StoreProducts()
{
    // The product ids that a store item may name in android_store_id. Built once on first use, so
    // the returned reference stays valid.
    static const std::vector<std::string> products = {"item_offer", "item_1", "item_2", "item_3",
                                                      "item_4",     "item_5", "no_ads"};
    return products;
}

// Finds numbered placeholders with or without a format part. "{0} of {1:N0}, {0}" gives {0,1}:
// order and repeats are lost on purpose of comparison, so a translation may reorder or repeat
// them. Braces around a word, as in {name}, do not match.
std::set<int> ContentValidator::Placeholders(const std::string& text)
{
    std::set<int> out;
    static const std::regex pattern(R"(\{(\d+)(:[^}]*)?\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.insert(std::stoi((*it)[1].str()));
    return out;
}

void ContentValidator::Error(const std::string& where, const std::string& what)
{
    mErrors.push_back(where + ": " + what);
}

// Reads one table, named by its path under the resources folder without the extension. The untyped
// out pointer has to point to a json value, since the cast cannot check it. Each way of returning
// false has already recorded an error, so callers simply leave or go on to the next file.
bool ContentValidator::Load(const std::string& path, void* out)
{
    auto& doc = *static_cast<json*>(out);
    std::ifstream in(mDir + "/" + path + ".json", std::ios::binary);
    if (!in) {
        Error(path, "missing (looked for " + mDir + "/" + path + ".json)");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // the game strips newlines before parsing; do the same so a value split over lines is judged as it will be read
    std::string body = text.str();
    // A raw line break inside a quoted string is invalid JSON, so without this step such a value
    // would be rejected here although the game can read it.
    body.erase(std::remove(body.begin(), body.end(), '\n'), body.end());
    try {
        doc = json::parse(body);
    } catch (const json::exception& e) {
        Error(path, std::string("does not parse: ") + e.what());
        return false;
    }
    if (!doc.is_object()) {
        Error(path, "is not a JSON object");
        return false;
    }
    return true;
}

// Collects the distinct (diff, layout) pairs flagged as silhouettes in either list. It records no
// errors and returns an empty set when the table cannot be used, so it can be called before
// Validate; CheckBase loads the same table and reports what is wrong with it.
SceneIndex::PairSet ContentValidator::SilhouettePairs() const
{
    SceneIndex::PairSet pairs;
    std::ifstream in(mDir + "/platforms/android/diffs/LevelSettingsBase.json", std::ios::binary);
    if (!in)
        return pairs;
    std::stringstream text;
    text << in.rdbuf();
    const json doc = json::parse(text.str(), nullptr, false);
    if (!doc.is_object())
        return pairs;
    for (const char* list : {"Diffs", "ChangeLayoutDiffs"}) {
        if (!doc.contains(list) || !doc[list].is_array())
            continue;
        for (const auto& d : doc[list])
            if (d.is_object() && IntField(d, "silhouette", 0) == 1)
                pairs.insert({IntField(d, "diff", 0), IntField(d, "layout", 0)});
    }
    return pairs;
}

// Clears the results first, so a validator can be run again. Most checks stand alone, but
// CheckPush has to run before CheckStrings because it gathers the reminder keys that each language
// must contain.
bool ContentValidator::Validate(const SceneMap& scenes, const std::vector<GameStringKeys::Key>& requiredKeys)
{
    mLevels.clear();
    mErrors.clear();
    mTutorialItems.clear();
    CheckConfig();
    CheckLevels(scenes);
    CheckBase(scenes);
    CheckShop();
    CheckGifts();
    std::set<std::string> pushKeys, levelKeys;
    CheckPush(pushKeys, levelKeys);
    CheckStrings(requiredKeys, pushKeys, levelKeys);
    return mErrors.empty();
}

void ContentValidator::CheckConfig()
{
    const std::string where = "platforms/android/GameConfig";
    json doc;
    if (!Load(where, &doc))
        return;
    for (const char* record : {"ParamsOnStart", "InterstitialsLevelStart", "ModesTime", "LockGameIfNoInternetFeature"})
        if (doc.contains(record) && !doc[record].is_object())
            Error(where, std::string(record) + " must be an object");
    // Absent fields pass this check and the next, because the fallback 0 lies within both ranges.
    const int percentage = IntField(doc, "CohortAllTypes_UsersPercentage", 0);
    if (percentage < 0 || percentage > 100)
        Error(where, "CohortAllTypes_UsersPercentage must be 0..100");
    if (IntField(doc, "CohortMainParamsCount", 0) < 0 || IntField(doc, "CohortMainParamsCount", 0) > 2)
        Error(where, "CohortMainParamsCount must be 0..2 (cohort types B and C)");
    if (doc.contains("ParamsOnStart") && doc["ParamsOnStart"].is_object()) {
        const json& p = doc["ParamsOnStart"];
        // The plain field must be positive if present, while a cohort field may also be -1, which
        // stands for not set. So LifeCount = -1 and LifeCount_B = 0 are errors, but LifeCount_B =
        // -1 or no LifeCount_B is accepted.
        for (const char* key : {"MaxLifeCount", "NextLifeSecs", "LifeCount"})
            for (const std::string suffix : {"", "_B", "_C"}) {
                const std::string name = key + suffix;
                const int v = IntField(p, name.c_str(), suffix.empty() ? 1 : -1);
                if (suffix.empty() ? v <= 0 : (v != -1 && v <= 0))
                    Error(where, "ParamsOnStart." + name + " must be positive" + (suffix.empty() ? "" : " or -1"));
            }
    }
    // The whole record may be left out, but once it is there all three times are required, because
    // an absent one reads as 0 and fails.
    if (doc.contains("ModesTime") && doc["ModesTime"].is_object())
        for (const char* key : {"standart_time", "silhouette_time", "bomb_time"})
            if (IntField(doc["ModesTime"], key, 0) <= 0)
                Error(where, std::string("ModesTime.") + key + " must be positive");
}

// Checks one combination of scene, mode, difficulty and layout against the items it would select.
// The early returns are for problems that leave no usable item set to examine; the later checks
// are independent, so one call can record several errors. A bombIndex of -1 and empty item names
// mean that the level does not use them.
void ContentValidator::CheckLevelSet(const std::string& where, const SceneMap& scenes, const std::string& scene,
                                     const std::string& mode, int diff, int layout, int bombIndex,
                                     const std::string& tutorItem, const std::string& hintItem, bool hintTutorial,
                                     bool bombTutorial, bool silhouetteTutorial)
{
    // The bundle name is judged in lower case, but the lookup that follows uses the spelling from
    // the table, so a difference in case is reported as having no bundle.
    if (!ValidBundleName(Lower(scene))) {
        Error(where, "scene \"" + scene + "\" does not make a valid bundle name");
        return;
    }
    const auto it = scenes.find(scene);
    if (it == scenes.end()) {
        Error(where, "scene \"" + scene + "\" has no bundle");
        return;
    }
    if (mode != "standart" && mode != "bomb" && mode != "silhouette") {
        Error(where, "mode \"" + mode + "\" is not standart, bomb or silhouette");
        return;
    }
    if (diff < 0 || diff > 9 || layout < 0 || layout > 9) {
        Error(where,
              "difficulty and layout must be 0..9, otherwise their set names overlap (layout_1 is part of layout_10)");
        return;
    }
    // Bomb levels select their items with the standard pattern; only silhouette levels have sets
    // of their own.
    const std::string pattern =
        mode == "silhouette" ? SceneIndex::SilhouettePattern(diff, layout) : SceneIndex::StandardPattern(diff, layout);
    const auto set = it->second.Select(pattern);
    const std::string pair = "(diff " + std::to_string(diff) + ", layout " + std::to_string(layout) + ")";
    // The general size check below fires as well for an empty set; this message adds that a
    // tutorial depends on it.
    if (set.empty() && silhouetteTutorial)
        Error(where,
              "silhouette tutorial on " + scene + " " + pair + ", which has no silhouette set \"" + pattern + "\"");
    if (set.empty() || static_cast<int>(set.size()) > kPanelSlots) {
        Error(where, scene + " " + pair + " selects " + std::to_string(set.size()) + " items with \"" + pattern +
                         "\"; the items panel needs 1.." + std::to_string(kPanelSlots));
        return;
    }
    // Item names are compared without regard to case, so "Lamp" in the level table matches "lamp"
    // in the scene.
    auto inSet = [&](const std::string& name) {
        return std::any_of(set.begin(), set.end(),
                           [&](const SceneIndex::Item* item) { return Lower(item->itemName) == Lower(name); });
    };
    if (mode == "bomb") {
        // slot 2 is never the bomb, and the shuffle may put any open item there
        const int open = static_cast<int>(
            std::count_if(set.begin(), set.end(), [](const SceneIndex::Item* i) { return !i->closed; }));
        // One open item is held back when the set is large enough to have a slot 2 counted from
        // zero. With 5 items of which 2 are closed, 3 are open and 2 are eligible, so bombindx may
        // be 0 or 1. With only 2 items that slot does not exist and nothing is held back.
        const int eligible = std::max(0, open - (set.size() >= 3 ? 1 : 0));
        if (eligible == 0)
            Error(where, "bomb level without an eligible bomb item in " + scene + " " + pair);
        if (eligible == 0 && bombTutorial)
            Error(where, "bomb tutorial with no bomb to show in " + scene + " " + pair);
        else if (bombIndex != -1 && (bombIndex < 0 || bombIndex >= eligible))
            Error(where, "bombindx " + std::to_string(bombIndex) + " is not below the " + std::to_string(eligible) +
                             " eligible bomb items of " + scene + " " + pair);
    }
    if (!tutorItem.empty() && !inSet(tutorItem))
        Error(where, "tutorItem \"" + tutorItem + "\" is not in the level's set of " + scene + " " + pair);
    // Asking for the hint tutorial requires an item name; the check after it then tests any name
    // given, even when the tutorial is off.
    if (hintTutorial && hintItem.empty())
        Error(where, "hint tutorial without tutorhintitem");
    if (!hintItem.empty() && !inSet(hintItem))
        Error(where, "tutorhintitem \"" + hintItem + "\" is not in the level's set of " + scene + " " + pair);
}

// Reads the six level files and checks each record once per cohort. It also fills the level list,
// gathers the tutorial items by scene and makes sure that each mechanic is taught. Problems that
// span files, such as levels without a record, are reported at the end, once everything has been
// read.
void ContentValidator::CheckLevels(const SceneMap& scenes)
{
    std::map<int, std::string> seen;
    std::map<std::string, int> firstLevelOfMode;
    std::set<std::string> taught;
    for (int block = 0; block < 6; ++block) {
        // Each file covers 50 levels, and its name comes from the range: block 2 gives 101 to 150.
        const int lo = block * 50 + 1, hi = lo + 49;
        const std::string file =
            "platforms/android/diffs/LevelSettings_" + std::to_string(lo) + "_" + std::to_string(hi);
        json doc;
        if (!Load(file, &doc))
            continue;
        if (!doc.contains("LevelsDiff") || !doc["LevelsDiff"].is_array()) {
            Error(file, "has no LevelsDiff array");
            continue;
        }
        for (const json& rec : doc["LevelsDiff"]) {
            if (!rec.is_object()) {
                Error(file, "a LevelsDiff entry is not an object");
                continue;
            }
            // A record without a level number reads as 0, which lies outside each file's range and
            // is reported there.
            const int lvl = IntField(rec, "lvl", 0);
            const std::string where = file + " level " + std::to_string(lvl);
            if (lvl < lo || lvl > hi) {
                Error(where, "lies outside its file's range " + std::to_string(lo) + ".." + std::to_string(hi));
                continue;
            }
            // A repeat is reported and then skipped, so the first record alone feeds the later
            // checks and the level list.
            if (seen.count(lvl)) {
                Error(where, "appears twice (the game reads the first)");
                continue;
            }
            seen[lvl] = file;
            // the record as each cohort reads it: a variant that is -1 or empty falls back to the base field
            for (const std::string suffix : {"", "_B", "_C"}) {
                // Text fields: the cohort's variant is used unless it is absent or empty.
                auto str = [&](const char* key) {
                    const std::string v = suffix.empty() ? "" : StringField(rec, (key + suffix).c_str());
                    return v.empty() ? StringField(rec, key) : v;
                };
                // Number fields use -1 as the mark for not set. With diff = 3, cohort B reads 3
                // when diff_B is absent or -1, and 5 when diff_B is 5.
                auto num = [&](const char* key, int fallback) {
                    const int v = suffix.empty() ? -1 : IntField(rec, (key + suffix).c_str(), -1);
                    return v == -1 ? IntField(rec, key, fallback) : v;
                };
                const std::string cohort = suffix.empty() ? "" : " (cohort " + suffix.substr(1) + ")";
                const int time = num("time", -1);
                if (time != -1 && time <= 0)
                    Error(where + cohort, "time must be positive or -1");
                const std::string mode = str("mode");
                if (num("tutorbomb", 0) == 1 && mode != "bomb")
                    Error(where + cohort, "bomb tutorial on a level that is not a bomb level");
                if (num("tutorsilhouette", 0) == 1 && mode != "silhouette")
                    Error(where + cohort, "silhouette tutorial on a level that is not a silhouette level");
                // The item name comes from the base field, but the scene is the cohort's own. If
                // cohort B plays the level in another scene, the word is recorded for that scene
                // as well, so both get their item placed for the pointing hand.
                if (const std::string tutor = StringField(rec, "tutorItem"); !tutor.empty())
                    mTutorialItems[str("scene")].insert(Lower(tutor));
                // The bomb index and the tutorial item have no cohort variants here, so the base
                // values are tested against each cohort's set.
                CheckLevelSet(where + cohort, scenes, str("scene"), mode, num("diff", 0), num("layout", 0),
                              IntField(rec, "bombindx", -1), StringField(rec, "tutorItem"), str("tutorhintitem"),
                              num("tutorhint", 0) == 1, num("tutorbomb", 0) == 1, num("tutorsilhouette", 0) == 1);
            }
            // The list holds the base values only. A record is added even if errors were found in
            // it, so the list should be used only when Validate succeeds.
            mLevels.push_back({lvl, StringField(rec, "scene"), IntField(rec, "diff", 0), IntField(rec, "layout", 0)});
            // Each mechanic is taught where the player first meets it (the table as most players read it).
            const std::string baseMode = StringField(rec, "mode");
            for (const auto& [mode, flag] :
                 {std::pair<std::string, const char*>{"bomb", "tutorbomb"}, {"silhouette", "tutorsilhouette"}})
                if (baseMode == mode && !firstLevelOfMode.count(mode)) {
                    // Noted at the first base record of a mode, so later levels of that mode are
                    // free to leave the flag out.
                    firstLevelOfMode[mode] = lvl;
                    if (IntField(rec, flag, 0) != 1)
                        Error(where, "is the first " + mode + " level and does not teach it (" + flag + " = 1)");
                }
            // These two tutorials are not tied to a mode, so it is enough that some level has the
            // flag; that is tested after all the files are read.
            for (const char* flag : {"tutortimer", "tutorhint"})
                if (IntField(rec, flag, 0) == 1)
                    taught.insert(flag);
        }
    }
    for (const char* flag : {"tutortimer", "tutorhint"})
        if (!taught.contains(flag))
            Error("platforms/android/diffs", std::string("no level teaches with ") + flag + " = 1");
    std::string missing;
    int missingCount = 0;
    // Counting and listing are joined: the counter rises for each level without a record, but only
    // the first ten are named. Twelve gaps give "12 levels have no record:" followed by ten
    // numbers.
    for (int lvl = 1; lvl <= 300; ++lvl)
        if (!seen.count(lvl) && missingCount++ < 10)
            missing += " " + std::to_string(lvl);
    if (missingCount)
        Error("platforms/android/diffs", std::to_string(missingCount) + " levels have no record:" + missing);
}

// Checks the table that later levels are generated from. Since such a level may combine any listed
// scene with any listed pair, each combination is tested here through CheckLevelSet.
void ContentValidator::CheckBase(const SceneMap& scenes)
{
    const std::string file = "platforms/android/diffs/LevelSettingsBase";
    json doc;
    if (!Load(file, &doc))
        return;
    // Returns an empty array after recording the error, so the loops below do nothing and one bad
    // list does not hide problems in the others.
    auto list = [&](const char* key) -> json {
        if (!doc.contains(key) || !doc[key].is_array() || doc[key].empty()) {
            Error(file, std::string(key) + " must be a non-empty array");
            return json::array();
        }
        return doc[key];
    };
    const json names = list("SceneNames"), diffs = list("Diffs"), modes = list("Modes"),
               changes = list("ChangeLayoutDiffs");
    bool silhouetteMode = false;
    for (const json& m : modes) {
        const std::string mode = StringField(m, "mode");
        if (mode != "standart" && mode != "bomb" && mode != "silhouette")
            Error(file, "Modes: unknown mode \"" + mode + "\"");
        silhouetteMode |= mode == "silhouette";
        // An absent limit reads as 0 and so breaks the rule. Equal limits are allowed.
        const int lo = IntField(m, "timeMin", 0), hi = IntField(m, "timeMax", 0);
        if (lo <= 0 || hi < lo)
            Error(file, "Modes \"" + mode + "\": needs 0 < timeMin <= timeMax");
    }
    bool anySilhouette = false;
    for (const char* key : {"Diffs", "ChangeLayoutDiffs"}) {
        const json& pairs = std::string(key) == "Diffs" ? diffs : changes;
        for (const json& d : pairs) {
            const int diff = IntField(d, "diff", 0), layout = IntField(d, "layout", 0);
            const bool sil = IntField(d, "silhouette", 0) == 1;
            // Only Diffs counts towards having a silhouette pair at all. Pairs flagged in
            // ChangeLayoutDiffs still get their silhouette sets checked below.
            if (std::string(key) == "Diffs")
                anySilhouette |= sil;
            // A name that is not a string becomes an empty one, which CheckLevelSet reports as an
            // invalid bundle name.
            for (const json& n : names) {
                const std::string scene = n.is_string() ? n.get<std::string>() : "";
                const std::string where =
                    file + " " + key + " (" + std::to_string(diff) + "," + std::to_string(layout) + ") in " + scene;
                // generated levels may pair any scene with any listed pair, in every listed mode
                CheckLevelSet(where, scenes, scene, "standart", diff, layout, -1, "", "", false, false, false);
                // Bomb levels draw on the same item set as standard ones, so a pair with a bad set
                // is reported once for each mode. This call adds the test for an eligible bomb
                // item.
                CheckLevelSet(where, scenes, scene, "bomb", diff, layout, -1, "", "", false, false, false);
                if (sil)
                    CheckLevelSet(where, scenes, scene, "silhouette", diff, layout, -1, "", "", false, false, false);
            }
        }
    }
    if (silhouetteMode && !anySilhouette)
        Error(file, "a silhouette mode is listed but no Diffs pair has silhouette = 1");
}

// Checks both item lists of the shop, then hands the store items' types to the layout check. The
// store's catalogue is loaded first because each item that is sold for money has to be found in
// it.
void ContentValidator::CheckShop()
{
    const std::string file = "shop/purchase_items";
    json doc;
    if (!Load(file, &doc))
        return;
    const std::set<std::string> storeCatalogue = StoreCatalogue();
    std::set<int> ids;
    // The list may be absent; the empty default then skips the loop.
    for (const json& item : doc.value("LocalItems", json::array())) {
        const int id = IntField(item, "id", 0);
        const std::string where = file + " LocalItems id " + std::to_string(id);
        // An item without an id reads as 0, so a second such item is reported as a duplicate.
        if (!ids.insert(id).second)
            Error(where, "duplicate id");
        const std::string type = StringField(item, "product_type");
        if (type != "hint" && type != "life")
            Error(where, "product_type must be \"hint\" or \"life\"");
        if (IntField(item, "amount", 0) <= 0 || IntField(item, "price", 0) <= 0)
            Error(where, "amount and price must be positive");
    }
    // Local items and store items are numbered separately: the same id may occur once in each
    // list.
    ids.clear();
    std::map<int, std::string> storeTypes; // store item id -> type
    for (const json& item : doc.value("StoreItems", json::array())) {
        const int id = IntField(item, "id", 0);
        const std::string where = file + " StoreItems id " + std::to_string(id);
        if (!ids.insert(id).second)
            Error(where, "duplicate id");
        const std::string type = StringField(item, "type");
        // Stored before the type is checked, so an item with a wrong type still counts as existing
        // when the layout looks it up.
        storeTypes[id] = type;
        if (type != "standard" && type != "offer" && type != "ad")
            Error(where, "type must be standard, offer or ad");
        // Leaving out reward_coins is accepted, because the fallback is positive; only an explicit
        // zero or negative amount is an error.
        if (IntField(item, "reward_coins", 500) <= 0)
            Error(where, "reward_coins must be positive");
        if (type == "ad")
            continue; // paid with an ad, never sent to the store
        const std::string store = StringField(item, "android_store_id");
        const auto& products = StoreProducts();
        // First the fixed product list, then the local catalogue. An id that is not a product at
        // all gets just the first message.
        if (std::find(products.begin(), products.end(), store) == products.end())
            Error(where, "android_store_id \"" + store + "\" is not one of the store's products");
        else if (!storeCatalogue.count(store))
            Error(where,
                  "android_store_id \"" + store + "\" is missing from the store's catalogue (platform store.products)");
        if (type == "offer") {
            if (IntField(item, "length_hours", 0) <= 0)
                Error(where, "an offer needs length_hours > 0");
            if (store != "item_offer")
                Error(where, "the offer is sold as \"item_offer\"");
        }
    }
    if (ids.empty())
        Error(file, "StoreItems is empty");
    // the ad removal is sold by its own button, outside the catalogue
    if (!storeCatalogue.empty() && !storeCatalogue.contains("no_ads"))
        Error("platform", "store.products has no \"no_ads\", which the no-ads button sells");
    // Needs the types of all the store items, so it has to follow the loop above.
    CheckShopLayout(storeTypes);
}

// Returns the product ids that have a valid price. It reports errors as it goes and returns an
// empty set when the table or its product list cannot be used.
std::set<std::string> ContentValidator::StoreCatalogue()
{
    const std::string file = "platform";
    json doc;
    if (!Load(file, &doc))
        return {};
    std::set<std::string> out;
    // A store record or product list that is absent becomes a null value, which the object test
    // below turns into one error.
    const json products =
        doc.contains("store") && doc["store"].is_object() ? doc["store"].value("products", json()) : json();
    if (!products.is_object()) {
        Error(file, "store.products (the local store's catalogue) is missing");
        return out;
    }
    for (auto it = products.begin(); it != products.end(); ++it) {
        const std::string where = file + " store.products." + it.key();
        const json& p = it.value();
        // An entry without a positive price is left out of the result, so an item that sells it is
        // reported too.
        if (!p.is_object() || !p.contains("price") || !p["price"].is_number() || p["price"].get<double>() <= 0) {
            Error(where, "needs a positive price");
            continue;
        }
        const std::string currency = StringField(p, "currency");
        // Tests only the form, three capital letters; whether such a currency exists is not
        // checked. An entry that fails here or has no title still joins the catalogue, so the
        // items that sell it do not cause further errors.
        if (currency.size() != 3 ||
            !std::all_of(currency.begin(), currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            Error(where, "currency must be an ISO code such as \"USD\"");
        if (StringField(p, "title").empty())
            Error(where, "needs a title");
        out.insert(it.key());
    }
    return out;
}

// Checks that each element of the shop's layout refers to a store item and has that item's type.
// The check goes one way only: a store item that is not laid out is not reported.
void ContentValidator::CheckShopLayout(const std::map<int, std::string>& storeTypes)
{
    const std::string file = "shop/shop_layout";
    json doc;
    if (!Load(file, &doc))
        return;
    const json elements = doc.value("Elements", json());
    if (!elements.is_array() || elements.empty()) {
        Error(file, "Elements must list the shop's items");
        return;
    }
    std::set<int> seen;
    for (const json& e : elements) {
        const int id = IntField(e, "id", 0);
        const std::string kind = StringField(e, "kind");
        const std::string where = file + " element id " + std::to_string(id);
        if (!seen.insert(id).second)
            Error(where, "appears twice");
        auto it = storeTypes.find(id);
        if (it == storeTypes.end()) {
            Error(where, "has no store item in shop/purchase_items");
            continue;
        }
        // Catches an item whose type was changed in one of the two files but not in the other.
        if (kind != it->second)
            Error(where, "is laid out as \"" + kind + "\" but the catalogue item is \"" + it->second + "\"");
    }
}

// Checks the two gift lists, from which rewards are drawn by weight. Each list is judged by
// itself, so a broken one does not keep the other from being checked.
void ContentValidator::CheckGifts()
{
    const std::string file = "rewards/gifts_rewards";
    json doc;
    if (!Load(file, &doc))
        return;
    for (const char* list : {"FreeGiftReward", "AdsGiftReward"}) {
        if (!doc.contains(list) || !doc[list].is_array() || doc[list].empty()) {
            Error(file, std::string(list) + " must be a non-empty array");
            continue;
        }
        int total = 0;
        for (const json& g : doc[list]) {
            const std::string where = file + " " + list + " \"" + StringField(g, "name") + "\"";
            // An absent type_id reads as 0 and is accepted as a hint. An absent weight also reads
            // as 0, which is allowed for a single gift as long as another gift in the list has
            // some.
            const int type = IntField(g, "type_id", 0), weight = IntField(g, "weight", 0);
            if (type < 0 || type > 2)
                Error(where, "type_id must be 0 (hint), 1 (life) or 2 (coins)");
            if (weight < 0)
                Error(where, "weight must not be negative");
            if (IntField(g, "rewardcount", 0) <= 0)
                Error(where, "rewardcount must be positive");
            // A negative weight counts as zero, so it cannot cancel out a valid one: weights 5 and
            // -5 give a total of 5, and only the negative weight is reported.
            total += std::max(0, weight);
        }
        if (total <= 0)
            Error(file, std::string(list) + " has no weight: nothing could ever be drawn");
    }
}

// Checks the reminder lists of the seven days and gathers the string keys they use into pushKeys.
// Whether the languages contain those keys is left to CheckStrings.
void ContentValidator::CheckPush(std::set<std::string>& pushKeys, std::set<std::string>& levelKeys)
{
    const std::string file = "pushNotifiesSets";
    json doc;
    if (!Load(file, &doc))
        return;
    if (IntField(doc, "MinMinutesToPushNotify", 10) < 0)
        Error(file, "MinMinutesToPushNotify must not be negative");
    for (int day = 1; day <= 7; ++day) {
        const std::string list = "DayList" + std::to_string(day);
        if (!doc.contains(list) || !doc[list].is_array()) {
            Error(file, list + " is missing");
            continue;
        }
        // Created anew for each day, so the same ID may be used on different days.
        std::set<std::string> ids;
        for (const json& p : doc[list]) {
            const std::string id = StringField(p, "ID");
            const std::string where = file + " " + list + " \"" + id + "\"";
            if (id.empty() || !ids.insert(id).second)
                Error(where, "ID must be set and unique within the day");
            // An absent hour or minute reads as 0, which is a valid time, so a reminder without
            // either is taken as midnight.
            const int h = IntField(p, "StartTimeHour", 0), m = IntField(p, "StartTimeMinutes", 0);
            if (h < 0 || h > 23 || m < 0 || m > 59)
                Error(where, "time of day out of range");
            // Title and description hold keys into the language files, not the texts themselves.
            for (const char* key : {"TitleText", "DescriptionText"}) {
                const std::string k = StringField(p, key);
                if (k.empty())
                    Error(where, std::string(key) + " is empty");
                else
                    pushKeys.insert(k);
            }
        }
    }
    (void)levelKeys;
}

// Reads the language index, then all the language files, and only then compares them, because each
// language is measured against the default one. Three sources say which keys a language needs: the
// keys the game requires, the reminder keys and the keys of the default language.
void ContentValidator::CheckStrings(const std::vector<GameStringKeys::Key>& required,
                                    const std::set<std::string>& pushKeys, const std::set<std::string>& /*levelKeys*/)
{
    const std::string indexFile = "loca/lang_ids";
    json index;
    if (!Load(indexFile, &index))
        return;
    if (!index.contains("IDS") || !index["IDS"].is_array() || index["IDS"].empty()) {
        Error(indexFile, "IDS must be a non-empty array");
        return;
    }
    int defaults = 0;
    std::string defaultFile;
    std::vector<std::string> files;
    for (const json& e : index["IDS"]) {
        const std::string f = StringField(e, "localization_file");
        if (f.empty())
            Error(indexFile, "an entry has no localization_file");
        if (IntField(e, "is_default", 0) == 1) {
            ++defaults;
            // Keeps the first default, in line with the message below for an index that marks
            // several.
            if (defaultFile.empty())
                defaultFile = f;
        }
        // Entries may share a file; it is then loaded and checked once.
        if (!f.empty() && std::find(files.begin(), files.end(), f) == files.end())
            files.push_back(f);
    }
    if (defaults == 0)
        Error(indexFile, "no entry has is_default = 1");
    if (defaults > 1)
        Error(indexFile, "more than one entry has is_default = 1 (the first wins)");

    // File name to key to text. A file that does not load or has no Keys array gets no table, so
    // it is left out of the comparisons after its own error.
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const std::string& f : files) {
        const std::string where = "loca/" + f;
        json doc;
        if (!Load(where, &doc))
            continue;
        if (!doc.contains("Keys") || !doc["Keys"].is_array()) {
            Error(where, "has no Keys array");
            continue;
        }
        auto& table = tables[f];
        for (const json& kv : doc["Keys"]) {
            const std::string key = StringField(kv, "key"), value = StringField(kv, "value");
            if (key.empty()) {
                Error(where, "an entry has no key");
                continue;
            }
            // The emplace call leaves an existing entry alone, so the first text of a repeated key
            // is the one compared later.
            if (!table.emplace(key, value).second)
                Error(where, "key \"" + key + "\" appears twice (the first wins)");
            if (value.empty())
                Error(where, "key \"" + key + "\" has an empty value");
        }
    }
    // Without the default language there is nothing to compare with, and going on would only
    // report each key of the other files as unknown.
    if (!tables.count(defaultFile))
        return;
    const auto& reference = tables[defaultFile];
    // The default language goes through this loop too, since it also has to contain the required
    // and the reminder keys.
    for (const auto& [f, table] : tables) {
        const std::string where = "loca/" + f;
        for (const auto& k : required) {
            const auto it = table.find(k.key);
            if (it == table.end()) {
                Error(where, "missing key \"" + k.key + "\"");
                continue;
            }
            std::set<int> expected;
            // A key with 2 arguments expects {0,1}. The sets must be equal, so a text that leaves
            // out an argument is reported just like one that uses a number too many.
            for (int i = 0; i < k.arguments; ++i)
                expected.insert(i);
            if (Placeholders(it->second) != expected)
                Error(where, "\"" + k.key + "\" must use the placeholders " + Join(expected) + ", has " +
                                 Join(Placeholders(it->second)));
        }
        for (const std::string& key : pushKeys)
            if (!table.count(key))
                Error(where, "missing reminder key \"" + key + "\"");
        for (const auto& [key, value] : reference) {
            const auto it = table.find(key);
            if (it == table.end()) {
                Error(where, "missing key \"" + key + "\" (present in the default language)");
                continue;
            }
            // Covers the keys that are not in the required list, where the default language's text
            // is the only guide to the right placeholders.
            if (Placeholders(it->second) != Placeholders(value))
                Error(where, "\"" + key + "\" has placeholders " + Join(Placeholders(it->second)) +
                                 ", the default language has " + Join(Placeholders(value)));
            // Compares two yes-or-no answers, so it fires when just one of the two texts contains
            // the marker.
            if ((it->second.find("%level%") != std::string::npos) != (value.find("%level%") != std::string::npos))
                Error(where, "\"" + key + "\" must use %level% exactly where the default language does");
        }
        // The opposite direction: finds keys left behind in a translation after they were dropped
        // or renamed in the default language.
        for (const auto& [key, value] : table)
            if (!reference.count(key))
                Error(where, "key \"" + key + "\" is not in the default language");
        if (f != defaultFile) {
            // an untranslated copy of the default file is not a translation
            int longValues = 0, copies = 0;
            for (const auto& [key, value] : table) {
                const auto it = reference.find(key);
                // Short texts are left out because words such as "OK" are often the same in
                // several languages. The length is counted in bytes, so a text in a non-Latin
                // script reaches the limit with fewer letters.
                if (it == reference.end() || value.size() < 8)
                    continue;
                ++longValues;
                if (value == it->second)
                    ++copies;
            }
            // Whole-number form of more than a fifth: with 100 long texts, 20 copies pass and 21
            // are reported.
            if (longValues > 0 && copies * 5 > longValues)
                Error(where, std::to_string(copies) + " of " + std::to_string(longValues) +
                                 " texts are copies of the default language");
        }
    }
}

} // namespace baker
