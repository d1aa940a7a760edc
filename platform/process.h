#pragma once
// Starting a helper program (the desktop's opener) without a shell and without waiting for it.
#include <string>
#include <vector>

namespace yume {

// Runs argv[0], found through PATH, with the arguments exactly as given. The program is detached
// (double fork), so it never lingers as a zombie of ours. False, with the reason in *error, when
// it could not be started.
bool launchDetached(const std::vector<std::string>& argv, std::string* error = nullptr);

} // namespace yume
