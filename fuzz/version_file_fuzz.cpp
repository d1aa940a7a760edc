// The version file's judgement: whatever the server answers, the verdict names only seasons from
// 1 to 99, each once, each with the stamp it was judged by, and asks for a download exactly when
// it names one.
#include <set>

#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "fuzz/fuzz_support.h"
#include "online/season_number.h"
#include "online/version_file.h"

using namespace yume;
namespace fs = std::filesystem;

namespace {

// A pack with season 1, a writable directory with a usable season 2 and an unusable season 3.
void prepareFilesOnce() {
    static const bool done = [] {
        const fs::path dir = fuzz::scratchDir("version_file");
        fs::create_directories(dir / "pack");
        fs::create_directories(dir / "writable");
        auto& files = FileUtils::shared();
        files.setResourceRoot((dir / "pack").string());
        files.setWritablePath((dir / "writable").string());
        const ValueMap season1{{"char_list", ValueVector{Value(ValueMap{{"char_no", 101}})}}, {"item_list", ValueVector{}}};
        const ValueMap season2{{"char_list", ValueVector{Value(ValueMap{{"char_no", 201}})}}, {"item_list", ValueVector{}}};
        fuzz::writeBytes(dir / "pack" / "season_1.plist", plist::serialize(season1));
        fuzz::writeBytes(dir / "writable" / "season_2.plist", plist::serialize(season2));
        fuzz::writeBytes(dir / "writable" / "season_3.plist", "<html>maintenance</html>");
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    prepareFilesOnce();
    const online::VersionVerdict verdict = online::judgeVersionFile(std::string(fuzz::asText(data, size)));
    using Kind = online::VersionVerdict::Kind;
    fuzz::require(verdict.seasons.size() == verdict.stamps.size(), "every season comes with its stamp");
    fuzz::require((verdict.kind == Kind::DownloadSeasons) == !verdict.seasons.empty(),
                  "a download is asked for exactly when a season is named");
    std::set<int> seen;
    for (const std::string& name : verdict.seasons) {
        const std::optional<int> season = online::seasonNumberOf(name);
        fuzz::require(season.has_value(), "only seasons from 1 to 99 are downloaded");
        fuzz::require(seen.insert(*season).second, "a season is downloaded once");
    }
    return 0;
}
