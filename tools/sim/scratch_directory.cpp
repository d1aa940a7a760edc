/*
 * Fills in a mkdtemp template under the chosen base; removing the directory is the caller's job.
 */
#include "tools/sim/scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace sim {

std::string makeScratchDirectory(const std::string& prefix) {
    std::error_code ec;
    std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path(ec).string();
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return buf.data();
}

} // namespace sim
