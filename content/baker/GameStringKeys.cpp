/*
 * Holds a fixed table that pairs string keys with the number of arguments passed when each text is
 * formatted. Required() is the single way in: it builds the table on the first call and hands out
 * the same read-only vector afterwards, so there is no loading step and no order of calls to
 * respect. No strings file is read here; a caller can walk the list and compare it with its own
 * data.
 */
#include "GameStringKeys.h"

namespace baker {

// Gives back a reference, not a copy. The vector has static storage, so the reference stays valid
// until static objects are destroyed at program exit, and C++ makes the first construction happen
// once even when several threads call together.
const std::vector<GameStringKeys::Key>& GameStringKeys::Required() {
    // The number is how many placeholders the text must have: {"key_gifts_next", 1} expects {0},
    // while {"key_ok_btn", 0} expects none. Change a count together with the call that formats the
    // text, and add a row when code starts asking for a new key.
    static const std::vector<Key> keys = {
        // connection banner and ad availability
        {"key_no_internet_panel", 0},
        {"key_no_internet_panel_no_ads", 0},
        // level HUD and tutorials
        {"key_ingame_level_panel", 1},
        {"key_tutor_hint", 0},
        {"key_tutor_silhouette", 0},
        {"key_tutor_bomb", 0},
        // start / pause / finish
        {"key_startscreen_play_btn", 1},
        {"key_continue_btn", 0},
        {"key_finishscreen_descr", 1},
        // lives
        {"key_lifelose_title", 1},
        {"key_liferefillscreen_hintcount", 1},
        {"key_liferefilltimer_title", 1},
        {"key_life_full", 0},
        // in-level offers; the time-up button has one key per plural form
        {"key_addtimescreen_get_btn_1", 1},
        {"key_addtimescreen_get_btn_2", 1},
        {"key_addtimescreen_get_btn_3", 1},
        {"key_addtimescreen_helpdescr", 1},
        {"key_bombscreen_helpdescr", 1},
        // purchases
        {"key_restorepurchasesscreen_descr_success", 0},
        {"key_restorepurchasesscreen_descr_failed", 0},
        // daily hint and daily gift reminders
        {"key_dailyhintpush_title", 0},
        {"key_dailyhintpush_descr", 0},
        {"key_dailyrewardpush_title", 0},
        {"key_dailyrewardpush_descr", 0},
        // screen labels of the main scene
        {"key_options_title", 0},
        {"key_options_music", 0},
        {"key_options_sounds", 0},
        {"key_options_vibration", 0},
        {"key_options_timer", 0},
        {"key_options_privacy", 0},
        {"key_help_title", 0},
        {"key_help_text_1", 0},
        {"key_help_text_2", 0},
        {"key_help_text_3", 0},
        {"key_help_text_4", 0},
        {"key_pause_title", 0},
        {"key_ok_btn", 0},
        {"key_close_btn", 0},
        {"key_collect_btn", 0},
        {"key_double_btn", 0},
        {"key_watch_btn", 0},
        {"key_buy_btn", 0},
        {"key_free_btn", 0},
        {"key_retry_btn", 0},
        {"key_finishscreen_title", 0},
        {"key_finishscreen_reward", 0},
        {"key_lifelose_descr", 0},
        {"key_liferefill_title", 0},
        {"key_liferefill_tab_lives", 0},
        {"key_liferefill_tab_hints", 0},
        {"key_addtimescreen_title", 0},
        {"key_bombscreen_title", 0},
        {"key_adsbooster_title", 0},
        {"key_adsbooster_descr", 0},
        {"key_dailyhint_title", 0},
        {"key_dailyhint_descr", 0},
        {"key_gifts_title", 0},
        {"key_gifts_descr", 0},
        {"key_gifts_next", 1},
        {"key_shop_title", 0},
        {"key_shop_offer_title", 0},
        {"key_shop_offer_ends", 1},
        {"key_shop_noads", 0},
        {"key_shop_coins", 1},
        {"key_shop_hints", 1},
        {"key_shop_lives", 1},
        {"key_rate_title", 0},
        {"key_rate_descr", 0},
        {"key_rate_btn", 0},
        {"key_later_btn", 0},
        {"key_no_internet_title", 0},
        {"key_no_internet_descr", 0},
        {"key_load_error_title", 0},
        {"key_load_error_descr", 0},
        {"key_loading", 0},
        {"key_combo", 1},
        {"key_restorepurchasesscreen_title", 0},
    };
    return keys;
}

}  // namespace baker
