#include "engine/services/settings_store.h"

#include <algorithm>
#include <charconv>

#include "engine/core/number_text.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"

namespace fs = std::filesystem;

namespace yume {

namespace {

// Stored values may have been written by hand or by an older version under another type, so
// reads convert where the meaning is clear and fall back to the default where it is not.
std::optional<int64_t> parseInteger(const std::string& s) {
    int64_t out = 0;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(s.data(), end, out);
    if (res.ec == std::errc() && res.ptr == end) return out;
    double d = 0;
    if (number_text::parseReal(s, d) && std::isfinite(d))
        return static_cast<int64_t>(std::clamp(d, -9.2e18, 9.2e18));
    return std::nullopt;
}

int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> toInteger(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Integer:
        return clampToInt(v.asInt64());
    case Value::Type::Bool:
        return v.asBool() ? 1 : 0;
    case Value::Type::Real: {
        double d = v.asDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return clampToInt(static_cast<int64_t>(std::clamp(d, -9.2e18, 9.2e18)));
    }
    case Value::Type::String: {
        auto parsed = parseInteger(v.asString());
        if (!parsed) return std::nullopt;
        return clampToInt(*parsed);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> toBool(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Real:
        return v.asBool();
    case Value::Type::String: {
        const std::string s = v.asString();
        if (s == "true" || s == "YES" || s == "yes") return true;
        if (s == "false" || s == "NO" || s == "no") return false;
        auto parsed = parseInteger(s);
        if (!parsed) return std::nullopt;
        return *parsed != 0;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> toString(const Value& v) {
    switch (v.getType()) {
    case Value::Type::String:
    case Value::Type::Integer:
    case Value::Type::Real:
    case Value::Type::Bool:
        return v.asString();
    default:
        return std::nullopt;
    }
}

// The most bytes an entry can take in the file: its tags and indentation, and its texts as
// written.
constexpr size_t kEntryTags = 64;
constexpr size_t kDocumentFrame = 512; // declaration, doctype and the outer dictionary

size_t fileBytesAtMost(const std::string& key, const Value& value) {
    const size_t keyBytes = plist::writtenSizeAtMost(key);
    switch (value.getType()) {
    case Value::Type::Map:
    case Value::Type::Vector:
        // Not written by the store, but kept from a file: its own document is the measure.
        return kEntryTags + keyBytes + plist::serialize(value).size();
    default:
        return kEntryTags + keyBytes + plist::writtenSizeAtMost(value.asString());
    }
}

bool withinLimits(const std::string& key, const Value& value) {
    return utf8::length(key) <= UserDefault::kMaxKeyChars &&
           (value.getType() != Value::Type::String || utf8::length(value.asString()) <= UserDefault::kMaxTextChars);
}

// The shared store, and the writable directory it was opened in.
struct SharedStore {
    std::unique_ptr<UserDefault> store;
    std::string directory;
};

SharedStore& sharedSlot() {
    static SharedStore shared;
    return shared;
}

} // namespace

UserDefault& UserDefault::shared() {
    // Asked for at every read and write of a setting: the directory is compared, not a path built.
    SharedStore& shared = sharedSlot();
    const std::string& directory = FileUtils::shared().getWritablePath();
    if (shared.store && shared.directory != directory) {
        // The writable directory moved; what was set but not flushed belongs to the old file.
        std::error_code ec;
        fs::path oldDir = fs::path(shared.store->path()).parent_path();
        if (shared.store->hasPendingWrites() && (oldDir.empty() || fs::is_directory(oldDir, ec)))
            shared.store->flush();
        shared.store.reset();
    }
    if (!shared.store) {
        shared.directory = directory;
        shared.store = std::make_unique<UserDefault>(directory + kFileName);
    }
    return *shared.store;
}

void UserDefault::reset() {
    sharedSlot().store.reset();
}

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {
    load();
}

void UserDefault::load() {
    _values.clear();
    _fileBudgetUsed = kDocumentFrame;
    // Only a regular file, and never more than the limit: a FIFO in its place would hang the
    // start, a link to a device would stream without end.
    FileBytes file = readRegularFile(_path, kMaxFileBytes);
    if (file.status == FileBytes::Status::Missing) {
        log("#### %s not found; starting with empty settings", _path.c_str());
        return;
    }
    if (file.status == FileBytes::Status::TooLarge) {
        keepAside("is too large for a settings file");
        return;
    }
    if (!file.ok()) {
        keepAside(file.problem(kMaxFileBytes).c_str());
        return;
    }
    auto root = plist::parse(file.bytes);
    if (!root || root->getType() != Value::Type::Map) {
        keepAside("is not a settings file");
        return;
    }
    const size_t leftOut = adopt(std::move(root->asValueMap()));
    if (_fileBudgetUsed > kMaxFileBytes) {
        // Its texts would grow past the limit when written back (replaced characters).
        _values.clear();
        _fileBudgetUsed = kDocumentFrame;
        keepAside("would be too large to write back");
        return;
    }
    if (leftOut == 0) return;
    // The file as it was stays aside; the next flush writes what the store kept.
    const std::string aside = keepFileAside(_path);
    log("#### %s holds entries beyond the size limits, left out%s%s", _path.c_str(),
        aside.empty() ? "" : "; the file is kept as ", aside.c_str());
    _dirty = true;
}

size_t UserDefault::adopt(ValueMap values) {
    _values.clear();
    _fileBudgetUsed = kDocumentFrame;
    size_t leftOut = 0;
    for (auto& [key, value] : values) {
        if (!withinLimits(key, value)) {
            ++leftOut;
            continue;
        }
        _fileBudgetUsed += fileBytesAtMost(key, value);
        _values.emplace(key, std::move(value));
    }
    return leftOut;
}

// A bad file is never overwritten by the next flush: it is kept aside for recovery by hand.
void UserDefault::keepAside(const char* why) {
    const std::string aside = keepFileAside(_path);
    if (!aside.empty())
        log("#### %s %s; kept as %s, starting with empty settings", _path.c_str(), why, aside.c_str());
    else
        log("#### %s %s; starting with empty settings", _path.c_str(), why);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return toInteger(valueAt(_values, key)).value_or(defaultValue);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    return toBool(valueAt(_values, key)).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    return toString(valueAt(_values, key)).value_or(defaultValue);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void UserDefault::set(const std::string& key, Value value) {
    if (!withinLimits(key, value)) {
        log("#### settings: a key of %zu or a text of %zu bytes refused; keys hold %zu characters, texts %zu",
            key.size(), value.getType() == Value::Type::String ? value.asString().size() : size_t{0}, kMaxKeyChars,
            kMaxTextChars);
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    const size_t before = it != _values.end() ? fileBytesAtMost(key, it->second) : 0;
    const size_t after = fileBytesAtMost(key, value);
    if (after > before && _fileBudgetUsed - before + after > kMaxFileBytes) {
        log("#### settings: %s refused; the settings file would outgrow %zu bytes", key.c_str(), kMaxFileBytes);
        return;
    }
    _fileBudgetUsed = _fileBudgetUsed - before + after;
    _values[key] = std::move(value);
    _dirty = true;
}

bool UserDefault::flush() {
    if (!_dirty) return true;
    plist::serializeInto(_values, _fileText);
    if (!writeFileAtomically(_path, _fileText)) {
        log("#### settings not saved; they stay pending for the next flush");
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace yume
