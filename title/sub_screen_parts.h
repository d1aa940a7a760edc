#pragma once
// What the title's sub-screens (collections, settings, help) have in common: the top bar with
// the back button and the heading, the dark mask behind a list, the list's scroll view, the
// season pictures with their dummy stand-ins, and the walk over the open seasons' rosters.
#include <functional>
#include <string>

#include "engine/core/value.h"
#include "engine/nodes/label.h"
#include "engine/nodes/node.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "title/title_screen_host.h"

namespace sub_screen {

// Scroll lists take a touch before any button menu, so a drag that begins on a button scrolls.
constexpr int kListPriority = -1002;
// Lists and panel contents sit this high, above the footer.
constexpr float kListBottom = 50;
// The top bar's buttons are centred this far below the top edge.
constexpr float kTopBarDrop = 30;

// "%d" formatted with `number` (and a second "%d" with `second`) into `format`.
std::string numbered(const char* format, int number, int second = 0);

// White text of the title's menus.
yume::Ptr<yume::Label> whiteLabel(const std::string& text, float fontSize, yume::Size dimensions = {},
                                  yume::TextHAlignment align = yume::TextHAlignment::Left);
// A row of a record as the main menu lists it: `name` left-aligned at a tenth of the width,
// `value` right-aligned at nine tenths, both white at 14 points with their bottoms at `y`, tagged
// as given. Returns the row's height (0 when its text cannot be drawn).
constexpr float kRecordFontSize = 14;
float addRecordRow(yume::Node& content, float y, const std::string& name, const std::string& value,
                   int nameTag = yume::Node::kInvalidTag, int valueTag = yume::Node::kInvalidTag);

// White text wrapped to 280 points, anchored at its bottom centre: the detail panels' texts.
yume::Ptr<yume::Label> panelText(const std::string& text, float fontSize);

// The back button at the top left (→ `onBack`) and the heading centred beside it. Returns the
// back button's height (0 when its frame is missing).
float addTopBar(yume::Node& screen, const std::string& heading, std::function<void()> onBack);
// "title_bg_mask.png" stretched over the screen from the bottom edge up.
void addBottomMask(yume::Node& screen);
enum class Mask { None, Behind };
// Sizes `screen` to the visible area, hides it until the title shows it, and adds the top bar
// whose back button calls the title's `buttonMenu`. Returns the back button's height.
float buildFrame(yume::Node& screen, TitleScreenHost& host, const std::string& heading, Mask mask);
// A vertical scroll view at (0, 50) onto `content`, `contentHeight` tall, scrolled to its top.
yume::Ptr<yume::ScrollView> makeScrollView(yume::Node* content, float contentHeight, float viewHeight);

// The stored "clear_%d" of a character: the lowest level not yet beaten (10 once all are).
int clearValue(int charNo);
int charNoOf(const yume::Value& rosterEntry);
// The open seasons' rosters from the shared object, season 1 first; a season above the current
// or the highest present one is skipped.
void forEachOpenSeason(const TitleScreenHost& host,
                       const std::function<void(int season, const yume::ValueVector& roster)>& visit);
// Stacks "lbl_season_%d.png" 20 points above `top` when more than one season is open; returns
// the new top.
float addSeasonLabel(yume::Node& content, const TitleScreenHost& host, int season, float top);

} // namespace sub_screen
