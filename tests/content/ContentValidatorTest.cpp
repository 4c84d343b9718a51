/*
 * Checks the content validator by giving it a small set of game tables that passes, breaking one
 * thing at a time and looking for the matching error. Fixture holds the tables as editable JSON;
 * Validate writes them to a temporary directory, runs ContentValidator on it and returns the
 * errors, which the parameterised test searches for an expected piece of text. The scene index is
 * handed over in memory and not written. Two further tests cover the reading of placeholders and
 * the real content in the source tree, which must pass.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "ContentValidator.h"
#include "SceneTheme.h"

using baker::ContentValidator;
using baker::GameStringKeys;
using baker::SceneIndex;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The smallest content that passes: one scene "Tiny" with five objects, 300 levels on it, a shop, gifts, one
// reminder, English and Russian strings. Each case below breaks one thing and names the error it expects.
struct Fixture {
    json config, base, shop, layout, platform, gifts, push, langs, en, ru;
    std::vector<json> blocks;  // six files of 50 levels
    ContentValidator::SceneMap scenes;

    Fixture() {
        config = {{"ConfigVersion", 1}, {"ModesTime", {{"standart_time", 100}, {"silhouette_time", 100}, {"bomb_time", 100}}}};
        // The brace levels matter: the outer pair makes an array holding one object, and without
        // it the table would be the object itself.
        base = {{"SceneNames", {"Tiny"}},
                {"Diffs", {{{"diff", 1}, {"layout", 0}, {"silhouette", 1}}}},
                {"Modes", {{{"mode", "standart"}, {"timeMin", 90}, {"timeMax", 120}}, {{"mode", "silhouette"}, {"timeMin", 90}, {"timeMax", 120}}}},
                {"ChangeLayoutDiffs", {{{"diff", 1}, {"layout", 0}, {"silhouette", 1}}}}};
        // Block b holds levels b * 50 + 1 to b * 50 + 50, so b = 5 gives 251 to 300.
        for (int b = 0; b < 6; ++b) {
            json list = json::array();
            for (int lvl = b * 50 + 1; lvl <= b * 50 + 50; ++lvl)
                list.push_back({{"lvl", lvl}, {"scene", "Tiny"}, {"mode", "standart"}, {"diff", 1}, {"layout", 0}, {"time", 120}});
            blocks.push_back({{"LevelsDiff", list}});
        }
        // The first five levels carry the tutorials, because the validator wants the first bomb
        // level and the first silhouette level to teach their mode, and some level to teach the
        // timer. bombindx must be below the number of eligible items, which is 4 here, so 3 is the
        // highest that passes.
        Level(1)["tutorItem"] = "knife";
        Level(2).update({{"mode", "bomb"}, {"bombindx", 3}, {"tutorbomb", 1}});
        Level(3).update({{"mode", "silhouette"}, {"tutorsilhouette", 1}});
        Level(4).update({{"tutorhint", 1}, {"tutorhintitem", "key"}});
        Level(5)["tutortimer"] = 1;
        // Ids and types must agree with the shop_layout elements below. The ad item has no store
        // id, while the offer and the standard item name products that must exist in the
        // platform's catalogue.
        shop = {{"LocalItems", {{{"id", 1}, {"product_type", "hint"}, {"amount", 1}, {"price", 50}, {"ad", 1}}}},
                {"StoreItems",
                 {{{"id", 1}, {"android_store_id", "item_offer"}, {"type", "offer"}, {"length_hours", 48}, {"reward_coins", 900}},
                  {{"id", 2}, {"android_store_id", "item_3"}, {"type", "standard"}, {"reward_coins", 500}},
                  {{"id", 3}, {"android_store_id", ""}, {"type", "ad"}, {"reward_coins", 20}}}}};
        layout = {{"Elements", {{{"id", 1}, {"kind", "offer"}}, {{"id", 2}, {"kind", "standard"}}, {{"id", 3}, {"kind", "ad"}}}}};
        // no_ads belongs to no shop item here, yet the validator requires the store to have it.
        platform = {{"store",
                     {{"products",
                       {{"item_offer", {{"title", "Offer (t)"}, {"price", 1.99}, {"currency", "USD"}}},
                        {"item_3", {{"title", "Coins (t)"}, {"price", 0.99}, {"currency", "USD"}}},
                        {"no_ads", {{"title", "No ads (t)"}, {"price", 2.99}, {"currency", "USD"}}}}}}}};
        gifts = {{"FreeGiftReward", {{{"type_id", 2}, {"name", "c"}, {"weight", 1}, {"rewardcount", 10}}}},
                 {"AdsGiftReward", {{{"type_id", 0}, {"name", "h"}, {"weight", 1}, {"rewardcount", 1}}}}};
        push = {{"MinMinutesToPushNotify", 10}};
        for (int d = 1; d <= 7; ++d) push["DayList" + std::to_string(d)] = json::array();
        push["DayList1"].push_back({{"ID", "a"}, {"TitleText", "key_push_t"}, {"DescriptionText", "key_push_d"}, {"StartTimeHour", 19}, {"StartTimeMinutes", 0}});
        langs = {{"IDS",
                  {{{"language_code", "en"}, {"localization_file", "en"}, {"is_default", 1}},
                   {{"language_code", "ru"}, {"localization_file", "ru"}, {"is_default", 0}}}}};
        en = {{"Keys", json::array()}};
        ru = {{"Keys", json::array()}};
        // Each required key gets one placeholder per argument, so for two arguments the text ends
        // in " {0} {1}". The Russian text has to differ from the English, since a table that
        // copies the default language is reported.
        for (const auto& k : GameStringKeys::Required()) {
            std::string args;
            for (int i = 0; i < k.arguments; ++i) args += " {" + std::to_string(i) + "}";
            en["Keys"].push_back({{"key", k.key}, {"value", "English text of " + k.key + args}});
            ru["Keys"].push_back({{"key", k.key}, {"value", "Русский текст " + k.key + args}});
        }
        // The reminder keys are named by the push table, so they are added separately. %level%
        // must stand in both descriptions, as the validator compares its use with the default
        // language.
        for (auto* t : {&en, &ru}) {
            (*t)["Keys"].push_back({{"key", "key_push_t"}, {"value", t == &en ? "Come back to the case" : "Вернитесь к делу"}});
            (*t)["Keys"].push_back({{"key", "key_push_d"}, {"value", t == &en ? "Level %level% waits" : "Уровень %level% ждёт"}});
        }
        // A set is the items whose names contain a part such as "_item01_diff1_layout_0". The five
        // words match that and also "_silhouette_1_0", so they serve both modes. The candle has
        // diff 2: it stays out of the levels' set and gives diff 2, layout 0 one item without a
        // silhouette, which several cases below rely on.
        SceneIndex tiny;
        for (const char* word : {"knife", "key", "ring", "glove", "pill"})
            tiny.items.push_back({std::string(word) + "_item01_diff1_layout_0_silhouette_1_0", word, false});
        tiny.items.push_back({"candle_item01_diff2_layout_0", "candle", false});
        scenes["Tiny"] = tiny;
    }

    // Finds the row by position and not by its lvl value: level 60 is row 9 of blocks[1]. Valid
    // for 1 to 300, and only while no earlier row of that block has been erased.
    json& Level(int lvl) { return blocks[(lvl - 1) / 50]["LevelsDiff"][(lvl - 1) % 50]; }
    // Returns a reference, so a case can edit the text in place. An unknown key throws, which
    // fails the test instead of leaving the fixture unbroken.
    json& Key(json& table, const std::string& key) {
        for (auto& kv : table["Keys"])
            if (kv["key"] == key) return kv;
        throw std::runtime_error("no key " + key);
    }

    // The process id keeps test processes that run at the same time apart. Within one process the
    // path repeats, so leftovers are removed first; otherwise a file from an earlier case could
    // hide a missing one.
    std::string Write() const {
        const fs::path dir = fs::temp_directory_path() / ("seekcozy_content_fixture_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        auto put = [&](const std::string& rel, const json& doc) {
            fs::create_directories((dir / rel).parent_path());
            std::ofstream(dir / (rel + ".json")) << doc.dump(1);
        };
        put("platforms/android/GameConfig", config);
        put("platforms/android/diffs/LevelSettingsBase", base);
        for (int b = 0; b < 6; ++b)
            put("platforms/android/diffs/LevelSettings_" + std::to_string(b * 50 + 1) + "_" + std::to_string(b * 50 + 50), blocks[b]);
        put("shop/purchase_items", shop);
        put("shop/shop_layout", layout);
        put("platform", platform);
        put("rewards/gifts_rewards", gifts);
        put("pushNotifiesSets", push);
        put("loca/lang_ids", langs);
        put("loca/en", en);
        put("loca/ru", ru);
        return dir.string();
    }
};

// The errors are held by the validator, so the directory can go before they are returned. An empty
// list means that the content passed.
std::vector<std::string> Validate(const Fixture& f) {
    const std::string dir = f.Write();
    ContentValidator v(dir);
    v.Validate(f.scenes, GameStringKeys::Required());
    fs::remove_all(dir);
    return v.Errors();
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors) s += "\n  " + e;
    return s;
}

}  // namespace

TEST(ContentValidator, SmallestValidContentPasses) {
    const auto errors = Validate(Fixture());
    EXPECT_TRUE(errors.empty()) << JoinErrors(errors);
}

// The name becomes part of the gtest name, so it must be unique and use only letters, digits and
// underscores. breakIt gets a fresh Fixture for each case, and expected is a piece of the message,
// not all of it.
struct BrokenCase {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    const char* expected;
};

// gtest finds this overload when it prints a parameter; without it the output would show the raw
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class ContentValidatorBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(ContentValidatorBroken, ReportsTheFault) {
    Fixture f;
    GetParam().breakIt(f);
    const auto errors = Validate(f);
    ASSERT_FALSE(errors.empty()) << "expected: " << GetParam().expected;
    // One break may cause several errors, so it is enough that one of them contains the text. The
    // lambda needs no capture because GetParam is a static member.
    const bool found = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find(GetParam().expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected \"" << GetParam().expected << "\" among:" << JoinErrors(errors);
}

// Some cases depend on positions. Erasing row 26 of block 1 removes level 51 + 26 = 77, and
// erasing entry 7 of the Russian keys hits key_continue_btn only while Required() lists it eighth.
// Layout 10 is refused because a search for "_layout_1" would also match "_layout_10". Fields such
// as scene_B or diff_C replace the plain field for one cohort, and the error then names that
// cohort.
INSTANTIATE_TEST_SUITE_P(
    Tables, ContentValidatorBroken,
    testing::Values(
        BrokenCase{"LevelWithoutRecord", [](Fixture& f) { f.blocks[1]["LevelsDiff"].erase(26); }, "1 levels have no record: 77"},
        BrokenCase{"LevelInWrongFile", [](Fixture& f) { f.Level(60)["lvl"] = 10; }, "lies outside its file's range 51..100"},
        BrokenCase{"UnknownScene", [](Fixture& f) { f.Level(5)["scene"] = "Nowhere"; }, "scene \"Nowhere\" has no bundle"},
        BrokenCase{"SceneNameNotABundleName", [](Fixture& f) { f.Level(5)["scene"] = "../Tiny"; }, "does not make a valid bundle name"},
        BrokenCase{"SetLargerThanThePanel",
                   [](Fixture& f) { f.scenes["Tiny"].items.push_back({"lamp_item01_diff1_layout_0", "lamp", false}); },
                   "selects 6 items with \"_item01_diff1_layout_0\""},
        BrokenCase{"EmptySet", [](Fixture& f) { f.Level(8)["layout"] = 2; }, "selects 0 items"},
        BrokenCase{"SilhouettePairWithoutSilhouetteSet",
                   [](Fixture& f) { f.base["Diffs"].push_back({{"diff", 2}, {"layout", 0}, {"silhouette", 1}}); },
                   "selects 0 items with \"_silhouette_2_0\""},
        BrokenCase{"LayoutTenOverlapsLayoutOne", [](Fixture& f) { f.Level(9)["layout"] = 10; }, "must be 0..9"},
        BrokenCase{"UnknownMode", [](Fixture& f) { f.Level(6)["mode"] = "bombs"; }, "mode \"bombs\" is not"},
        BrokenCase{"BombIndexNotBelowEligibleCount", [](Fixture& f) { f.Level(2)["bombindx"] = 4; }, "bombindx 4 is not below the 4 eligible"},
        BrokenCase{"BombLevelWithAllItemsClosed",
                   [](Fixture& f) {
                       // A closed item can't hold the bomb. Closing all of them leaves bomb level
                       // 2 with a full set but no item to choose.
                       for (auto& i : f.scenes["Tiny"].items) i.closed = true;
                   },
                   "without an eligible bomb item"},
        BrokenCase{"TutorItemNotInSet", [](Fixture& f) { f.Level(1)["tutorItem"] = "candle"; }, "tutorItem \"candle\" is not in the level's set"},
        BrokenCase{"HintTutorialWithoutItem", [](Fixture& f) { f.Level(4).erase("tutorhintitem"); }, "hint tutorial without tutorhintitem"},
        BrokenCase{"BombTutorialOnStandardLevel", [](Fixture& f) { f.Level(11)["tutorbomb"] = 1; }, "bomb tutorial on a level that is not a bomb level"},
        BrokenCase{"FirstBombLevelWithoutTutorial", [](Fixture& f) { f.Level(2).erase("tutorbomb"); },
                   "level 2: is the first bomb level and does not teach it (tutorbomb = 1)"},
        BrokenCase{"FirstSilhouetteLevelWithoutTutorial", [](Fixture& f) { f.Level(3).erase("tutorsilhouette"); },
                   "level 3: is the first silhouette level and does not teach it (tutorsilhouette = 1)"},
        BrokenCase{"NoTimerTutorial", [](Fixture& f) { f.Level(5).erase("tutortimer"); }, "no level teaches with tutortimer = 1"},
        BrokenCase{"BombTutorialWithoutABomb",
                   [](Fixture& f) {
                       // The same break as above, but level 2 is also the bomb tutorial, and that
                       // has an error of its own.
                       for (auto& i : f.scenes["Tiny"].items) i.closed = true;
                   },
                   "bomb tutorial with no bomb to show in Tiny (diff 1, layout 0)"},
        BrokenCase{"SilhouetteTutorialOnASceneWithoutSilhouettes", [](Fixture& f) { f.Level(3)["diff"] = 2; },
                   "silhouette tutorial on Tiny (diff 2, layout 0), which has no silhouette set \"_silhouette_2_0\""},
        BrokenCase{"BrokenCohortVariant", [](Fixture& f) { f.Level(12)["scene_B"] = "Nowhere"; }, "level 12 (cohort B): scene \"Nowhere\""},
        BrokenCase{"CohortVariantWithSilhouetteButNoSet",
                   [](Fixture& f) { f.Level(13).update({{"mode_C", "silhouette"}, {"diff_C", 2}}); },
                   "level 13 (cohort C): Tiny (diff 2, layout 0) selects 0 items with \"_silhouette_2_0\""},
        BrokenCase{"SilhouetteModeWithoutPairs",
                   [](Fixture& f) {
                       // Level 3 still plays in silhouette mode, while the only pair that offers
                       // it is switched off. The pair stands in both tables and is cleared in
                       // both.
                       f.base["Diffs"][0]["silhouette"] = 0;
                       f.base["ChangeLayoutDiffs"][0]["silhouette"] = 0;
                   },
                   "no Diffs pair has silhouette = 1"},
        BrokenCase{"UnknownStoreProduct", [](Fixture& f) { f.shop["StoreItems"][1]["android_store_id"] = "item_9"; },
                   "android_store_id \"item_9\" is not one of the store's products"},
        BrokenCase{"CatalogueProductMissingFromTheStore",
                   [](Fixture& f) { f.platform["store"]["products"].erase("item_3"); },
                   "StoreItems id 2: android_store_id \"item_3\" is missing from the store's catalogue"},
        BrokenCase{"StoreWithoutTheAdRemoval", [](Fixture& f) { f.platform["store"]["products"].erase("no_ads"); },
                   "store.products has no \"no_ads\""},
        BrokenCase{"StoreProductWithoutPrice", [](Fixture& f) { f.platform["store"]["products"]["item_3"].erase("price"); },
                   "platform store.products.item_3: needs a positive price"},
        BrokenCase{"ShopElementWithoutCatalogueItem", [](Fixture& f) { f.layout["Elements"].push_back({{"id", 9}, {"kind", "standard"}}); },
                   "shop/shop_layout element id 9: has no store item in shop/purchase_items"},
        BrokenCase{"ShopElementOfTheWrongKind", [](Fixture& f) { f.layout["Elements"][2]["kind"] = "standard"; },
                   "element id 3: is laid out as \"standard\" but the catalogue item is \"ad\""},
        BrokenCase{"ShopLayoutMissing", [](Fixture& f) { f.layout = json::array(); }, "shop/shop_layout: is not a JSON object"},
        BrokenCase{"OfferWithoutLength", [](Fixture& f) { f.shop["StoreItems"][0]["length_hours"] = 0; }, "an offer needs length_hours > 0"},
        BrokenCase{"GiftTableWithoutWeight", [](Fixture& f) { f.gifts["AdsGiftReward"][0]["weight"] = 0; }, "AdsGiftReward has no weight"},
        BrokenCase{"ReminderKeyMissingInStrings", [](Fixture& f) { f.push["DayList3"].push_back({{"ID", "x"}, {"TitleText", "key_push_nope"}, {"DescriptionText", "key_push_d"}}); },
                   "missing reminder key \"key_push_nope\""},
        BrokenCase{"KeyMissingInOneLanguage", [](Fixture& f) { f.ru["Keys"].erase(7); }, "loca/ru: missing key \"key_continue_btn\""},
        BrokenCase{"PlaceholderMissing", [](Fixture& f) { f.Key(f.ru, "key_ingame_level_panel")["value"] = "Уровень"; },
                   "\"key_ingame_level_panel\" must use the placeholders {0}, has {}"},
        BrokenCase{"PlaceholderExtra", [](Fixture& f) { f.Key(f.en, "key_continue_btn")["value"] = "Continue {1}"; },
                   "\"key_continue_btn\" must use the placeholders {}, has {1}"},
        BrokenCase{"LevelTokenLost", [](Fixture& f) { f.Key(f.ru, "key_push_d")["value"] = "Уровень ждёт"; },
                   "\"key_push_d\" must use %level% exactly where the default language does"},
        BrokenCase{"UntranslatedCopy", [](Fixture& f) { f.ru = f.en; }, "texts are copies of the default language"},
        BrokenCase{"NoDefaultLanguage", [](Fixture& f) { f.langs["IDS"][0]["is_default"] = 0; }, "no entry has is_default = 1"},
        BrokenCase{"StringsFileMissing", [](Fixture& f) { f.langs["IDS"].push_back({{"language_code", "de"}, {"localization_file", "de"}}); },
                   "loca/de: missing"},
        BrokenCase{"ConfigDoesNotParse", [](Fixture& f) { f.config = json::array(); }, "platforms/android/GameConfig: is not a JSON object"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The result is a set, so order and repetition in the text don't count: "{1} of {0}" gives 0 and
// 1. A format after the number, as in {0:D2}, is ignored, and %level% is no placeholder.
TEST(ContentValidator, PlaceholdersAreReadAsTheFormatterReadsThem) {
    const struct {
        const char* text;
        std::set<int> expected;
    } cases[] = {
        {"Level {0}", {0}}, {"{1} of {0}", {0, 1}}, {"{0:D2}:{1:D2}", {0, 1}}, {"no arguments", {}}, {"%level% only", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ContentValidator::Placeholders(c.text), c.expected) << c.text;
}

TEST(ContentValidator, ShippedContentPasses) {
    const std::string dir = std::string(SEEKCOZY_SOURCE_DIR) + "/content/resources";
    // The validator has to exist before the scene index is built, because its SilhouettePairs are
    // passed to FromTheme for each theme.
    ContentValidator v(dir);
    ContentValidator::SceneMap scenes;
    for (const auto& t : baker::SceneTheme::All()) scenes[t.name] = SceneIndex::FromTheme(t, v.SilhouettePairs());
    EXPECT_TRUE(v.Validate(scenes, GameStringKeys::Required())) << JoinErrors(v.Errors());
    // and the table climbs, without playing a scene's set again within 40 levels
    const auto progression = baker::LevelProgression::Measure(v.Levels());
    EXPECT_EQ(progression.levels, 300);
    EXPECT_GE(progression.smallestGap, baker::LevelProgression::kMinGap);
    // Comparing the joined text with "" makes a failure print the shortfalls themselves, where a
    // test for emptiness would only say false.
    EXPECT_EQ(JoinErrors(baker::LevelProgression::Shortfalls(progression)), "");
}
