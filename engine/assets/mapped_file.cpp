/*
 * Maps a whole regular file read-only and owns the mapping until destruction or a move. On failure
 * the constructor sets nothing and does not throw, so callers test for emptiness.
 */
#include "engine/assets/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace yume {

MappedFile::MappedFile(const std::string& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // An empty file is left out because mmap refuses a length of zero.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) <= maxBytes) {
        void* data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            _data = data;
            _size = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd); // the mapping stays without it
}

MappedFile::~MappedFile() { release(); }

// The source is left null, so just one object unmaps the memory.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check, a self-move would unmap the bytes it is meant to keep.
    if (this != &other) {
        release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

void MappedFile::release() {
    if (_data) ::munmap(_data, _size);
    _data = nullptr;
    _size = 0;
}

} // namespace yume
