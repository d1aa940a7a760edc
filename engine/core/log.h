#pragma once
// The engine's log: printf-style lines, echoed to stderr and handed to any listeners
// (tests record them, the simulator traces them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yume {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Listener = std::function<void(const std::string&)>;
    static Log& shared();

    void write(const std::string& line);
    int addListener(Listener listener);
    void removeListener(int id);
    // Echo to stderr; the desktop program keeps it on, test binaries may turn it off.
    void setEcho(bool echo) { _echo = echo; }
    // Whether a line written now reaches anyone: lines nobody receives are not even formatted.
    bool hasReceivers() const { return _echo || !_listeners.empty(); }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
    bool _echo = true;
};

// Records every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view line) const;
    int count(std::string_view line) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    int _id;
};

} // namespace yume
