// The program in a browser: the game on the page's canvas, a touch or the mouse as the finger.
// The page (web/index.html) preloads the content pack into /content and mounts the writable
// directory, kept in IndexedDB, at /writable before this runs.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/load_data.h"
#include "app/scene_manager.h"
#include "engine/backends/web/web_audio.h"
#include "engine/backends/web/web_page.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "match/card.h"
#include "online/server_address.h"
#include "platform/host.h"
#include "platform/web_host.h"
#include "program/game_scenes.h"

using namespace yume;

namespace {

// The page's own origin: the version check and the seasons are served beside the page.
EM_JS(char*, web_page_origin, (), { return allocateUTF8(location.origin); });
// A line on the page itself as well as in the console, for what keeps the game from starting.
EM_JS(void, web_show_problem, (const char* text), {
    const line = UTF8ToString(text);
    console.error("yumegatari: " + line);
    if (Module.showProblem) Module.showProblem(line);
});
EM_JS(void, web_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });

// Everything the game needs outlives main: the browser runs the frames after main returns.
struct Program {
    std::unique_ptr<WebPage> page;
    Application application;
};
Program* program = nullptr;

} // namespace

int main() {
    FileUtils& files = FileUtils::shared();
    files.setResourceRoot("/content");
    files.setWritablePath("/writable/");
    char* origin = web_page_origin();
    online::setServerUrlOverride(std::string(origin) + "/");
    std::free(origin);

    program = new Program;
    program->page = WebPage::create();
    if (!program->page) {
        web_show_problem("this browser cannot draw the game (no WebGL 2)");
        return 1;
    }
    setFileWriteListener([](const std::string&) {
        if (WebPage* page = WebPage::current()) page->storageChanged();
    });
    AudioEngine::install(std::make_unique<WebAudio>());
    Host::install(makeWebHost());
    registerGameScenes();

    Application& application = program->application;
    application.launch(program->page->getOutputSize());
    if (const std::string missing = LoadData::shared().missingFrames(Card::frameNames()); !missing.empty()) {
        web_show_problem(missing.c_str());
        return 1;
    }
    program->page->setLifecycle({[] { program->application.applicationDidEnterBackground(); },
                                 [] { program->application.applicationWillEnterForeground(); }});
    if (!application.runTitle()) {
        web_show_problem("the title could not be built");
        return 1;
    }
    program->page->run([] { web_first_frame(); });
    return 0;
}
