// Inflating with stb_image's inflater in the browser: gzip's header is skipped here, the deflate
// stream after it inflated with the same bound as on the desktop.
#include <cstdlib>

#include "engine/assets/inflate.h"

#include <stb/stb_image.h>

namespace yume {

namespace {

// Where the deflate data of a gzip member starts; 0 when the header is damaged.
size_t gzipDataStart(const std::string& data) {
    if (data.size() < 18 || static_cast<unsigned char>(data[2]) != 8) return 0; // deflate only
    const unsigned flags = static_cast<unsigned char>(data[3]);
    size_t at = 10;
    if (flags & 4) { // FEXTRA
        if (at + 2 > data.size()) return 0;
        at += 2 + (static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8);
    }
    for (unsigned field : {8u, 16u}) // FNAME, FCOMMENT: zero-terminated
        if (flags & field) {
            while (at < data.size() && data[at] != '\0') ++at;
            ++at;
        }
    if (flags & 2) at += 2; // FHCRC
    return at < data.size() ? at : 0;
}

} // namespace

std::string inflateIfCompressed(const std::string& data) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
        return data;
    const size_t start = gzipDataStart(data);
    if (start == 0 || data.size() - start > kMaxInflatedBytes) return {};
    // The inflater grows its buffer as it goes and gives up when memory runs out; what it gave
    // is bounded as on the desktop.
    int length = 0;
    char* out = stbi_zlib_decode_noheader_malloc(data.data() + start, static_cast<int>(data.size() - start), &length);
    if (!out) return {};
    std::string inflated;
    if (length >= 0 && static_cast<size_t>(length) <= kMaxInflatedBytes) inflated.assign(out, static_cast<size_t>(length));
    std::free(out);
    return inflated;
}

} // namespace yume
