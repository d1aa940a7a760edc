#include "online/content_file_name.h"

namespace online {

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool isContentFileName(const std::string& name) {
    for (const char* ending : {".png", ".jpg", ".plist"}) {
        if (name.find(ending, 1) != std::string::npos) return true;
    }
    return false;
}

} // namespace online
