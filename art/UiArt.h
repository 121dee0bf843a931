#pragma once
// The interface pictures, drawn by code in the game's palette (see art/ArtPalette.h). This
// header is the list of sprite names that layouts may use; names marked 9-slice carry borders
// and stretch without blurring their corners.
#include "engine/AtlasBuilder.h"

#include <array>
#include <string>
#include <vector>

inline constexpr std::array kUiSpriteNames = {
    // Backgrounds and plain fills.
    "bg_garage",    // the garage: deep blue to violet, lit from the top, a tiled floor below
    "white",        // 9-slice white square, for tinted backdrops and dimmers
    "round_white",  // 9-slice white rounded square, for tinted boxes
    "shadow",       // soft oval shadow to put under things on the ground
    // Buttons, 9-slice, with an ink rim, a darker lip below and a gloss on top.
    "btn_green",   // yes, buy, collect
    "btn_orange",  // the colour of video actions
    "btn_video",   // orange with a white play badge on its left (the badge keeps its size)
    "btn_red",     // no, refuse, sell
    "btn_grey",    // disabled
    "btn_blue",    // a neutral action
    "btn_violet",  // another neutral action
    "btn_icon",    // rounded violet square under a side-menu icon
    "btn_circle",  // round blue base under an icon
    // Panels, 9-slice.
    "panel",         // cream body with an ink rim and a soft shadow
    "panel_header",  // violet title bar for the top of a panel
    "panel_inset",   // lavender well inside a panel
    "panel_dark",    // translucent ink box: toasts, labels over pictures
    "ribbon",        // red banner with folded tails, for "new car" titles
    // Bars: backs and fills, 9-slice.
    "bar_back",       // dark tube
    "bar_fill",       // green, fits inside bar_back
    "bar_fill_gold",  // gold, fits inside bar_back
    "rage_back",      // the rage meter's tube
    "sc_frame_14",    // rage meter fill while charging
    "sc_frame_13",    // rage meter fill in power mode
    // The yard.
    "slot_bg",      // a parking bay of the merge grid
    "slot_flash",   // the gold glow a slot flashes ("shanshuo")
    "parking_bay",  // asphalt tile with painted lines, for the yard floor
    // Money.
    "coin",        // gold: always ArtPalette::kGold with the kGoldRim rim
    "coin_stack",  // a pile of coins, for big rewards
    "cashcard",    // the green cash gift card
    "icon_diamond",
    // Icons, each outlined in ink.
    "icon_shop",     // shop front with an awning
    "icon_gallery",  // the car gallery
    "icon_settings",
    "icon_music",
    "icon_sound",
    "icon_vibration",
    "icon_bin",  // sells a dropped car
    "icon_play",
    "icon_close",
    "icon_pause",
    "icon_boost",  // lightning bolt: doubled income
    "icon_speed",  // speedometer
    "icon_gift",
    "icon_airdrop",  // crate under a parachute
    "icon_lock",
    "icon_star",
    "icon_video",  // video camera: watch a video
    "icon_race",   // chequered flag: start a race
    "icon_check",
    "icon_back",
    "icon_menu",     // three bars: the side menu
    "icon_upgrade",  // green arrow up
    "icon_hand",     // pointing finger for hints, tip at the top left
    "circle",        // glowing ring that marks a hint's target
    "badge_red",     // red dot with "!" for news on a button
    // Level digits of the race screen: chunky white, ink rim.
    "saiche_shuzi_0",
    "saiche_shuzi_1",
    "saiche_shuzi_2",
    "saiche_shuzi_3",
    "saiche_shuzi_4",
    "saiche_shuzi_5",
    "saiche_shuzi_6",
    "saiche_shuzi_7",
    "saiche_shuzi_8",
    "saiche_shuzi_9",
    // Traffic bubbles.
    "bubble",      // empty speech bubble
    "sc_icon_20",  // flowers, shown by all traffic in finish mode
    "sc_icon_21",  // angry face
    "sc_icon_22",  // shocked face
    "sc_icon_23",  // honking face
    // Effects.
    "rays",     // sunburst behind a new car
    "glow",     // soft round glow that spins behind rewards ("guanghui")
    "sparkle",  // four-pointed twinkle
    "smoke",    // grey puff
    // Car gallery card frames, 9-slice.
    "list-n",  // unlocked
    "list-d",  // locked
    "list-s",  // selected
    // Settings switch.
    "switch_on",
    "switch_off",
    "switch_knob",
    // Loading screen emblem.
    "logo",
};
// Also made, with names from the data tables:
//   "#RRGGBB"  a flag in that colour for every City column 3 text (the race screen's flag);
//   the City column 5 texts, a title banner each (the level title background);
//   "1" … "N"  the car pictures, made by PrepareGameArt from the car models.

// Draws every sprite above, a flag per colour and a banner per title name into `atlas`.
// Colours that are not "#RRGGBB" still get a flag, in grey.
void AddUiSprites(engine::AtlasBuilder& atlas, const std::vector<std::string>& flagColours,
                  const std::vector<std::string>& titleSprites);
