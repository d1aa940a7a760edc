#include "platform/web_host.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "platform/desktop_host.h"

namespace yume {

namespace {

EM_JS(void, web_open_address, (const char* address), {
    const url = UTF8ToString(address);
    if (!window.open(url, "_blank", "noopener")) console.log("yumegatari: the browser kept a new tab from opening " + url);
});

// A page of our own, opened from memory: a blob address lives as long as this page does.
EM_JS(void, web_open_page, (const char* html), {
    const url = URL.createObjectURL(new Blob([UTF8ToString(html)], { type: "text/html" }));
    if (!window.open(url, "_blank")) console.log("yumegatari: the browser kept a new tab from opening a page");
});

} // namespace

std::unique_ptr<Host> makeWebHost() {
    DesktopHost::Options options;
    options.openAddress = [](const std::string& address) {
        log("PL: WebHost opening %s in a new tab", address.c_str());
        web_open_address(address.c_str());
    };
    options.openPage = [](const std::string& html) { web_open_page(html.c_str()); };
    return std::make_unique<DesktopHost>(std::move(options));
}

} // namespace yume
