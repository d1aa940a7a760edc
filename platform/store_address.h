#pragma once
// What a desktop can open for the store page the game asks for.
#include <optional>
#include <string>

namespace yume {

// A web address ("https://", "http://") as it is; the phone's "market://details?id=ID" as the
// store's web page for that package; nothing for anything else (a local path, another scheme,
// something that looks like an option, an ID that is not a package name).
std::optional<std::string> storeBrowserAddress(const std::string& storeUrl);

// A package name as the phone's store knows them: two or more dot-separated parts, each a letter
// followed by letters, digits or underscores ("info.torimo.yumegatari").
bool isPackageName(const std::string& name);

} // namespace yume
