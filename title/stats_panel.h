#pragma once
// The statistics panel the settings screen opens: the record of every round, the yaku of the
// current match and how far each open opponent has been beaten, read from the store and only
// shown. A dark panel (tag 524) with its close button, the heading in the top bar and the rows in
// a scroll view.
#include <string>

#include "engine/nodes/label.h"
#include "title/title_screen_host.h"

namespace stats_panel {

constexpr int kTag = 524;
constexpr const char* kHeading = "lbl_toukei.jpg";
// Rows as the main menu's record lists them; a section's title centred above its rows, larger.
constexpr float kSectionFontSize = 18;
constexpr uint8_t kBackingOpacity = 255;
constexpr float kRowGap = 10, kSectionGap = 25, kListMargin = 10;
// Node tags inside the content: section titles, then names and values by row number from the top.
constexpr int kSectionTagBase = 100, kNameTagBase = 1000, kValueTagBase = 2000;

// Opens the panel over the title; nothing when one is open already.
void show(TitleScreenHost& host);
void hide(TitleScreenHost& host);

} // namespace stats_panel
