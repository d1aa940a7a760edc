#pragma once
// XML property lists (the format standard plist tools read and write).
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace yume::plist {

// What comes before and after the root object in a written document.
inline constexpr std::string_view kDocumentStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                                   "<plist version=\"1.0\">\n";
inline constexpr std::string_view kDocumentEnd = "</plist>\n";

// Dictionaries and arrays nest this many levels at most (the root is the first); the game's
// files take a handful.
inline constexpr int kMaxDepth = 64;

// The root object of the document; nullopt when the text is not a well-formed plist or nests
// deeper than kMaxDepth (with a log line).
std::optional<Value> parse(std::string_view xml);

// A complete document with its XML declaration and DOCTYPE.
std::string serialize(const Value& root);
// The same document for a dictionary, without copying it into a Value first.
std::string serialize(const ValueMap& root);
// The same document in place of what `text` held, reusing its room (for a file written often).
void serializeInto(const ValueMap& root, std::string& text);

// Writes a document element by element, for data that is not held as a Value tree (the save
// file): the bytes are those serialize() gives the same tree. One element a line, indented by
// tabs, `<tag />` for an element with nothing inside. Containers are closed in the order they
// were opened; a dictionary takes key() before each of its values.
class DocumentWriter {
public:
    DocumentWriter();
    ~DocumentWriter();
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;
    void beginDict() { open("<dict"); }
    void endDict() { close("</dict>\n"); }
    void beginArray() { open("<array"); }
    void endArray() { close("</array>\n"); }
    void key(std::string_view text) { textElement("<key>", text, "</key>\n"); }
    void string(std::string_view text) { textElement("<string>", text, "</string>\n"); }
    // A text the caller knows needs no escaping (the digits of a number), copied as it is.
    void plainString(std::string_view text) { plainElement("<string>", text, "</string>\n"); }
    void integer(int64_t value);
    void real(double value);
    void boolean(bool value) { line(value ? std::string_view("<true />\n") : std::string_view("<false />\n")); }
    void null() { line("<string />\n"); }
    void value(const Value& value);
    void dictionary(const ValueMap& map);
    // The whole document; the writer is spent.
    std::string finish();
    // The same, in place of what `text` held.
    void finishInto(std::string& text);

private:
    // Room for `bytes` more at the end of the text, where the caller writes them.
    char* extend(size_t bytes) {
        if (_size + bytes > _capacity) grow(bytes);
        char* at = _text.get() + _size;
        _size += bytes;
        return at;
    }
    void put(std::string_view bytes) { std::memcpy(extend(bytes.size()), bytes.data(), bytes.size()); }
    void grow(size_t bytes);
    void indent() {
        if (_openPending) {
            put(">\n");
            _openPending = false;
        }
        std::memset(extend(static_cast<size_t>(_depth)), '\t', static_cast<size_t>(_depth));
    }
    void line(std::string_view text) {
        indent();
        put(text);
    }
    void open(std::string_view tag) {
        indent();
        put(tag);
        _openPending = true;
        ++_depth;
    }
    void close(std::string_view endTag);
    void plainElement(std::string_view openTag, std::string_view text, std::string_view closeTag) {
        indent();
        put(openTag);
        put(text);
        put(closeTag);
    }
    void textElement(std::string_view openTag, std::string_view text, std::string_view closeTag);
    void escaped(std::string_view text);

    // The text so far is the first _size bytes of _text, which is grown by doubling ahead of
    // the writes, so an element costs a few copies and no allocation. The room ahead is left
    // uninitialized (a std::string would clear it first, which costs more than the writes).
    std::unique_ptr<char[]> _text;
    size_t _capacity = 0;
    size_t _size = 0;
    int _depth = 1;
    // The innermost container was opened and nothing has gone into it yet: its tag still lacks
    // its '>' (or its " />" when it stays empty).
    bool _openPending = false;
    int _replaced = 0;
};

// The most bytes a text can take inside a written document, escapes and replacements included.
// A text keeps its number of characters through a write (see utf8::length).
size_t writtenSizeAtMost(std::string_view text);

} // namespace yume::plist
