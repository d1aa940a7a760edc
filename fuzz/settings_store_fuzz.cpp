// The settings store: a file it does not take is set aside byte for byte (and so is a file it
// takes only in part); a file it takes accepts a change, and the flushed file reads back.
#include "engine/services/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/strict_xml.h"

using namespace yume;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const fs::path dir = fuzz::scratchDir("settings");
    const fs::path file = dir / UserDefault::kFileName;
    const fs::path aside = dir / (std::string(UserDefault::kFileName) + ".corrupt-1");
    std::error_code ec;
    fs::remove(aside, ec);
    const std::string_view bytes = fuzz::asText(data, size);
    fuzz::writeBytes(file, bytes);

    UserDefault store(file.string());
    if (fs::exists(aside)) fuzz::require(fuzz::readBytes(aside) == bytes, "a refused file is kept aside byte for byte");
    if (!fs::exists(file) && !store.hasPendingWrites())
        fuzz::require(fs::exists(aside), "a refused file is kept aside, not lost");

    const int probe = store.getIntegerForKey("fuzz_probe", 0) == 7 ? 8 : 7;
    store.setIntegerForKey("fuzz_probe", probe);
    fuzz::require(store.flush(), "the store flushes");
    fuzz::require(fixture::strictXmlProblem(fuzz::readBytes(file)).empty(), "the settings file is strict XML 1.0");
    fs::remove(aside, ec);
    UserDefault fresh(file.string());
    fuzz::require(!fs::exists(aside), "the file the store wrote is taken whole");
    fuzz::require(fresh.getIntegerForKey("fuzz_probe", 0) == probe, "a flushed change reads back");
    return 0;
}
