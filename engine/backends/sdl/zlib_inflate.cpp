// Inflating with zlib on the desktop.
#include <zlib.h>

#include "engine/assets/inflate.h"

namespace yume {

// Data without the gzip magic bytes 1f 8b comes back unchanged.
std::string inflateIfCompressed(const std::string& data) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
        return data;
    z_stream zs{};
    // 15 is the largest window; adding 32 makes zlib detect the header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    std::string out;
    char buf[16384];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int ret = Z_OK;
    while (ret == Z_OK && out.size() < kMaxInflatedBytes) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        ret = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    }
    inflateEnd(&zs);
    // Truncated input ends the loop with Z_BUF_ERROR, and a stream unfinished at the size cap
    // leaves Z_OK; both give an empty string.
    return ret == Z_STREAM_END ? out : std::string();
}

} // namespace yume
