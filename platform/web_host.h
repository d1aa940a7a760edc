#pragma once
// The host in a browser: the desktop's host (scores kept in the writable directory, the same
// ranking and wall pages), with every address and page opened in a new tab.
#include <memory>

#include "platform/host.h"

namespace yume {

std::unique_ptr<Host> makeWebHost();

} // namespace yume
