/*
 * Formats a line and passes it to the one shared Log, which echoes it and then calls the listeners
 * in the order they were added. LogCapture is such a listener, registered for exactly its own
 * lifetime.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace yume {

void log(const char* format, ...) {
    if (!Log::shared().hasReceivers()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures, but it uses up its argument list, hence the copy.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    Log::shared().write(line);
}

Log& Log::shared() {
    static Log instance;
    return instance;
}

void Log::write(const std::string& line) {
    if (_echo) std::fprintf(stderr, "%s\n", line.c_str());
    // Copy: a listener may remove itself while being called.
    auto listeners = _listeners;
    // A listener added during these calls first hears the next line.
    for (auto& [id, fn] : listeners) fn(line);
}

int Log::addListener(Listener listener) {
    int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    std::erase_if(_listeners, [id](auto& e) { return e.first == id; });
}

LogCapture::LogCapture() {
    // The listener holds `this`, so the destructor must remove it.
    _id = Log::shared().addListener([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::shared().removeListener(_id); }

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

int LogCapture::count(std::string_view line) const {
    // Counts lines equal as a whole, not lines containing the text.
    return static_cast<int>(std::count(_lines.begin(), _lines.end(), line));
}

} // namespace yume
