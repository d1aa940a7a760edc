// Picture files from downloads and the content pack: reading the header never crashes, and a
// picture is decoded only when its header is within the bound, at the size the header gave.
#include <SDL_image.h>

#include "engine/assets/image_file.h"
#include "fuzz/fuzz_support.h"

using namespace yume;

// SDL_image's JPEG loader leaves a few bytes behind on some malformed files: the library's, not
// ours, and not what this target looks for. Telling them apart takes whole allocation stacks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2_image\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

// SDL keeps its error text in a buffer made on the thread's first error, and the decoders set
// themselves up on first use: both before the first input, so neither reads as that input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    SDL_SetError("ready");
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    int w = 0, h = 0;
    const ImageHeader header = checkImageHeader(bytes, w, h);
    SDL_Surface* decoded = decodeImage(bytes);
    if (!decoded) return 0;
    fuzz::require(header == ImageHeader::Ok, "only a header within the bound is decoded");
    fuzz::require(decoded->w == w && decoded->h == h, "the pixels decoded are the size the header gave");
    fuzz::require(decoded->format->format == SDL_PIXELFORMAT_RGBA32, "pixels come in the engine's format");
    SDL_FreeSurface(decoded);
    return 0;
}
