#include "platform/host.h"

#include "engine/core/log.h"
#include "platform/recording_host.h"

namespace yume {

namespace {
std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}
} // namespace

void Host::install(std::unique_ptr<Host> host) {
    installed() = std::move(host);
}

Host& Host::current() {
    auto& host = installed();
    if (!host) {
        // Said once: the recording host takes every call from here on, and nothing reaches a host.
        log("#### host: none installed, host calls are only recorded");
        host = std::make_unique<RecordingHost>();
    }
    return *host;
}

} // namespace yume
