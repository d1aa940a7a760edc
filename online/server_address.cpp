#include "online/server_address.h"

#include <cctype>

#include "engine/core/log.h"
#include "progress/shared_object.h"

using namespace yume;

namespace online {

namespace {

std::optional<std::string>& override_() {
    static std::optional<std::string> url;
    return url;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

void setServerUrlOverride(std::optional<std::string> url) { override_() = std::move(url); }

bool isWebAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (startsWithNoCase(url, s) && url.size() > s.size()) return true;
    }
    return false;
}

std::string serverBaseUrl() {
    std::string url = override_() ? *override_()
                                  : valueAt(SharedObject::shared().getConfigDic(), kServerUrlKey).asString();
    if (url.empty()) return {};
    if (!isWebAddress(url)) {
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
