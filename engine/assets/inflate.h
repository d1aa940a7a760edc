#pragma once
// gzip or zlib data inflated, as particle files embed their pictures; plain bytes pass through.
#include <cstddef>
#include <string>

namespace yume {

// More inflated bytes than this are refused.
inline constexpr size_t kMaxInflatedBytes = 64u << 20;
// `data` inflated when it starts as gzip does; empty when it is damaged or inflates beyond
// kMaxInflatedBytes; `data` itself otherwise.
std::string inflateIfCompressed(const std::string& data);

} // namespace yume
