#pragma once
// Where the maker's web server is: "server_url" in "config.plist", unless the desktop program or
// the simulator was told otherwise on its command line.
#include <optional>
#include <string>

namespace online {

inline constexpr const char* kServerUrlKey = "server_url";

// An override from the command line. An empty address means "no server": every check then takes
// the offline path at once without a request. std::nullopt goes back to "server_url".
void setServerUrlOverride(std::optional<std::string> url);

// The base address, always ending in '/'; empty when there is no usable server address.
std::string serverBaseUrl();

// `path` (without a leading slash) under the base address; empty when there is none.
std::string serverAddress(const std::string& path);

} // namespace online
