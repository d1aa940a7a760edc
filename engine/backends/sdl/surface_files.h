#pragma once
// Pictures of drawn frames written to disk as PNG or JPEG. Files are replaced atomically, so an
// interrupted save leaves the earlier picture rather than a torn one.
#include <SDL.h>

#include <optional>
#include <string>

namespace yume {

enum class ImageFormat { Png, Jpeg };

// The encoded bytes; nothing when the surface cannot be encoded.
std::optional<std::string> encodeSurface(SDL_Surface* surface, ImageFormat format, int jpegQuality = 90);

// Encodes and writes to `path`; false (with a log line) on any failure.
bool saveSurface(SDL_Surface* surface, const std::string& path, ImageFormat format, int jpegQuality = 90);

} // namespace yume
