/*
 * Encodes a surface fully in memory and only then touches the disk. encodeSurface() gives
 * SDL_image a custom stream whose callbacks read and write a StringSink on its own stack, and
 * saveSurface() hands the finished bytes to writeFileAtomically(). A picture that fails to encode
 * therefore leaves the file at the path as it was.
 */
#include "engine/backends/sdl/surface_files.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace yume {

namespace {

// An SDL stream that appends to a string, so encoders write to memory and the file is written
// in one atomic step afterwards.
struct StringSink {
    std::string bytes;
    // May lie past the end of bytes after a seek; sinkRead() then returns 0 and sinkWrite() fills
    // the gap with zeros.
    size_t position = 0;
};

StringSink* sinkOf(SDL_RWops* rw) { return static_cast<StringSink*>(rw->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw)->bytes.size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringSink* s = sinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->position)
                                          : static_cast<Sint64>(s->bytes.size());
    Sint64 target = base + offset;
    // SDL_SetError() returns -1, the failure value of a seek, and the position stays where it was.
    if (target < 0) return SDL_SetError("seek before the start");
    s->position = static_cast<size_t>(target);
    return target;
}

size_t sinkRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    StringSink* s = sinkOf(rw);
    if (size == 0 || s->position >= s->bytes.size()) return 0;
    // Whole items only: with 10 bytes left and a size of 4, n is 2 and the last 2 bytes stay
    // unread.
    size_t n = std::min(count, (s->bytes.size() - s->position) / size);
    std::copy_n(s->bytes.data() + s->position, n * size, static_cast<char*>(out));
    s->position += n * size;
    return n;
}

size_t sinkWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    StringSink* s = sinkOf(rw);
    size_t n = size * count;
    // Grows only past the end, so writing 4 bytes at position 10 of 100 replaces them in place and
    // the size stays 100.
    if (s->position + n > s->bytes.size()) s->bytes.resize(s->position + n);
    std::copy_n(static_cast<const char*>(in), n, s->bytes.data() + s->position);
    s->position += n;
    return count;
}

int sinkClose(SDL_RWops* rw) {
    // Frees the stream alone: the sink belongs to encodeSurface(), which reads its bytes after the
    // close.
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* openSink(StringSink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    return rw;
}

} // namespace

std::optional<std::string> encodeSurface(SDL_Surface* surface, ImageFormat format, int jpegQuality) {
    if (!surface) return std::nullopt;
    StringSink sink;
    SDL_RWops* rw = openSink(sink);
    if (!rw) return std::nullopt;
    // Both encoders close the stream themselves when asked to (freedst = 1).
    int rc = format == ImageFormat::Png ? IMG_SavePNG_RW(surface, rw, 1)
                                        : IMG_SaveJPG_RW(surface, rw, 1, std::clamp(jpegQuality, 1, 100));
    if (rc != 0 || sink.bytes.empty()) {
        log("#### cannot encode picture: %s", SDL_GetError());
        return std::nullopt;
    }
    // The bytes are a member of a local, so without the move they would be copied.
    return std::move(sink.bytes);
}

bool saveSurface(SDL_Surface* surface, const std::string& path, ImageFormat format, int jpegQuality) {
    auto bytes = encodeSurface(surface, format, jpegQuality);
    if (!bytes) return false;
    if (!writeFileAtomically(path, *bytes)) {
        log("#### cannot write picture %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace yume
