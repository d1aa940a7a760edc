#pragma once
// Decoding an image file straight into memory the caller holds (a texture's own pixels), as
// RGBA32, so a picture is never held twice on its way to the screen.
#include <string>

namespace yume {

// Decodes the PNG or JPEG (or any other format SDL_image reads) at `path` into `pixels`, rows
// `pitch` bytes apart, which must hold `width` x `height` RGBA32 pixels; false, with the pixels
// left undefined, when the file cannot be decoded or is not of that size. Safe to call from any
// thread: it touches nothing but the file and the given memory.
bool decodeImageInto(const std::string& path, int width, int height, void* pixels, int pitch);

} // namespace yume
