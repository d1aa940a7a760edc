#pragma once
// A read-only file mapped into memory: its pages are read when first touched and shared with the
// system's file cache, so a large file of which little is used (a font with every kanji) costs
// neither the time to read it whole nor memory of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace yume {

class MappedFile {
public:
    MappedFile() = default;
    // Maps the regular file at `path`, at most `maxBytes` long; an empty file, a missing or
    // irregular one, or one too large leaves it empty.
    MappedFile(const std::string& path, size_t maxBytes);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(_data), _size}; }
    bool empty() const { return _size == 0; }

private:
    void release();
    void* _data = nullptr;
    size_t _size = 0;
};

} // namespace yume
