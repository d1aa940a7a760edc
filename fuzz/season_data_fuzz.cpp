// The season data's consumers: whatever a downloaded season file holds, the season is taken as
// complete only when the title will show one of its characters, and every number the title
// builds from it (button numbers, item numbers, level layout) stays within its range.
#include "engine/services/files.h"
#include "fuzz/fuzz_support.h"
#include "online/season_data.h"
#include "online/season_file_check.h"
#include "progress/shared_object.h"
#include "title/katana_menu.h"
#include "title/level_layout.h"
#include "title/title_scene.h"
#include "title/zukan_menu.h"

using namespace yume;
namespace fs = std::filesystem;

namespace {

// Sets up the directories and search paths on the first call and hands back the same writable
// directory on every later one. Nothing is put in the pack here, so the season files come from the
// input alone.
fs::path prepareFilesOnce() {
    static const fs::path dir = [] {
        const fs::path root = fuzz::scratchDir("season_data");
        fs::create_directories(root / "pack");
        fs::create_directories(root / "writable");
        auto& files = FileUtils::shared();
        files.setResourceRoot((root / "pack").string());
        files.setWritablePath((root / "writable").string());
        // As at start-up: the pack first, then the downloads.
        files.setSearchPaths({(root / "pack").string(), files.getWritablePath()});
        return root / "writable";
    }();
    return dir;
}

// Checks the numbers built from one roster entry. For season 2 the character number must start at
// 201, and the upper end is set by kCharactersPerSeason.
void checkCharacter(int season, int charNo) {
    fuzz::require(charNo > 100 * season && charNo <= 100 * season + season_data::kCharactersPerSeason,
                  "a roster holds only characters of its own season");
    // The base stands on both sides, so this comes down to the character number being below 1000.
    for (int base : {TitleScene::kMainCharBase, TitleScene::kShinkiCharBase, ZukanMenu::kButtonBase})
        fuzz::require(base + charNo < base + 1000, "a character's button number stays in its range");
    // Items are numbered per character for k from 1 to 9; for season 2 each result must lie from
    // 201 to 299.
    for (int k = 1; k <= 9; ++k) {
        const int item = KatanaMenu::itemNo(charNo, k);
        fuzz::require(item > 100 * season && item < 100 * (season + 1), "an item number stays in its season");
        fuzz::require(KatanaMenu::kButtonBase + item < KatanaMenu::kButtonBase + 10000, "an item's button number stays in range");
    }
    for (int cell = 0; cell < level_layout::kCells; ++cell) {
        const int level = level_layout::levelAt(charNo, cell);
        fuzz::require(level >= 1 && level <= 9, "the level layout holds levels 1 to 9");
    }
}

} // namespace

// Judges the bytes first, then loads them as season 2 and compares the two answers. The comparison
// runs one way: bytes judged usable must load and show a character, but bytes judged unusable are
// not required to fail.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const fs::path writable = prepareFilesOnce();
    const std::string_view bytes = fuzz::asText(data, size);
    const bool usable = !online::seasonBytesProblem(2, bytes).has_value();
    // The answer is not used; the call is here so that the word file's check also runs over every
    // input.
    online::wordBytesProblem(bytes);
    // The same bytes serve as both the season file and its word file.
    fuzz::writeBytes(writable / "season_2.plist", bytes);
    fuzz::writeBytes(writable / "season_2_word.plist", bytes);
    // The files change with every input, so what FileUtils keeps from the previous one is dropped
    // before the load looks for them.
    FileUtils::shared().purgeCachedEntries();

    const int loaded = season_data::loadSeason(2);
    const ValueVector& rosters = SharedObject::shared().getCharLists();
    fuzz::require(rosters.size() == static_cast<size_t>(loaded), "a roster for each season loaded");
    // Rosters are in season order from season 1, so index 1 holds season 2.
    for (size_t i = 0; i < rosters.size(); ++i)
        for (const Value& entry : rosters[i].asValueVector())
            checkCharacter(static_cast<int>(i) + 1, valueAt(entry.asValueMap(), "char_no").asInt());
    if (usable) {
        // The count is tested first: the size check above ties it to the rosters, so rosters[1] is
        // read only when it exists.
        fuzz::require(loaded == 2 && !rosters[1].asValueVector().empty(), "a usable season shows a character");
        fuzz::require(online::seasonFileReady(2), "a usable season file counts as present");
    }
    for (const Value& item : valueAt(SharedObject::shared().getCurrentSeasonDic(), "item_list").asValueVector())
        fuzz::require(season_data::itemNumber(loaded, item).has_value(), "only the season's own items are kept");
    std::error_code ec;
    // Removed so that the next input starts without them; the error_code form does not throw when
    // a removal fails.
    fs::remove(writable / "season_2.plist", ec);
    fs::remove(writable / "season_2_word.plist", ec);
    return 0;
}
