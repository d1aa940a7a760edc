#pragma once
// The settings store: integers, booleans and strings by key, kept in memory and written out as
// "UserDefault.plist" (an XML property list) in the writable directory on flush().
#include <memory>
#include <string>

#include "engine/core/value.h"

namespace yume {

class UserDefault {
  public:
    static constexpr const char* kFileName = "UserDefault.plist";
    // The store is a few hundred short entries. A file beyond kMaxFileBytes is not a settings
    // file and is kept aside; a key or a text longer than its limit (in characters, which a
    // write keeps) is refused and logged, and so is a change that could make the file outgrow
    // kMaxFileBytes, so the store never writes a file it would refuse to read.
    static constexpr size_t kMaxFileBytes = 2u << 20;
    static constexpr size_t kMaxKeyChars = 256;
    static constexpr size_t kMaxTextChars = 16u << 10;

    // The store in FileUtils' writable directory. When the writable path has changed since the
    // last call, pending writes go to the old file and the store on the new path is opened.
    static UserDefault& shared();
    // Drops the shared store without flushing it; the next shared() reads the file again.
    static void reset();

    // A store on an explicit file; it is read at once.
    explicit UserDefault(std::string path);
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Replaces the file atomically with the current contents. On failure the old file stays as it
    // was and the changes stay pending, so a later flush retries them.
    bool flush();
    bool hasPendingWrites() const { return _dirty; }
    const std::string& path() const { return _path; }

  private:
    void load();
    void keepAside(const char* why);
    void set(const std::string& key, Value value);
    // Takes what the file held, leaving out entries beyond the limits; how many were left out.
    size_t adopt(ValueMap values);

    std::string _path;
    ValueMap _values;
    size_t _fileBudgetUsed = 0; // the most bytes the entries can take in the file
    bool _dirty = false;
    std::string _fileText; // the text of the last flush, whose room the next one reuses
};

} // namespace yume
