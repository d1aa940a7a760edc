/*
 * Works out the server's base address and joins paths to it. An override, once set, wins over the
 * configuration. An address that is empty or not a web address becomes an empty string, which
 * callers take as being offline.
 */
#include "online/server_address.h"

#include "engine/core/log.h"
#include "engine/services/http_client.h"
#include "progress/shared_object.h"

using namespace yume;

namespace online {

namespace {

std::optional<std::string>& commandLineServer() {
    static std::optional<std::string> url;
    return url;
}

} // namespace

void setServerUrlOverride(std::optional<std::string> url) { commandLineServer() = std::move(url); }

std::string serverBaseUrl() {
    // The test is whether an override exists, not whether it has text, so an empty override still
    // hides the configured address.
    std::string url = commandLineServer() ? *commandLineServer()
                                  : valueAt(SharedObject::shared().getConfigDic(), kServerUrlKey).asString();
    if (url.empty()) return {};
    if (!yume::isWebAddress(url)) {
        log("#### server address \"%s\" is not an http or https address; staying offline", url.c_str());
        return {};
    }
    if (url.back() != '/') url += '/';
    return url;
}

std::string serverAddress(const std::string& path) {
    std::string base = serverBaseUrl();
    return base.empty() ? std::string() : base + path;
}

} // namespace online
