#include "engine/services/plist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/utf8.h"

namespace yume::plist {

namespace {

bool allowedInXml(char32_t cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return cp != 0xFFFE && cp != 0xFFFF;
}

// The bytes a text keeps as they are: printable ASCII other than markup.
constexpr std::array<bool, 256> kCopiedAsItIs = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '&' && c != '<' && c != '>';
    return plain;
}();
constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

size_t writtenSizeAtMost(std::string_view text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::decode(text, i);
        i += d.length;
        if (!d.valid || !allowedInXml(d.codePoint)) {
            bytes += 3; // U+FFFD
            continue;
        }
        switch (d.codePoint) {
        case '&': bytes += 5; break;  // &amp;
        case '\r': bytes += 5; break; // &#13;
        case '<':
        case '>': bytes += 4; break;
        case '"':
        case '\'': bytes += 6; break;
        default: bytes += d.length;
        }
    }
    return bytes;
}

namespace {

// The room of the last writer on this thread, for the next one. Documents are written often (the
// settings at every flush), and taking a fresh block of a few kilobytes from the heap each time
// costs more than most of the writing.
struct SpareRoom {
    std::unique_ptr<char[]> text;
    size_t capacity = 0;
};
thread_local SpareRoom tSpareRoom;

} // namespace

DocumentWriter::DocumentWriter() {
    if (tSpareRoom.text) {
        _text = std::move(tSpareRoom.text);
        _capacity = std::exchange(tSpareRoom.capacity, 0);
    } else {
        grow(4096);
    }
    put(kDocumentStart);
}

DocumentWriter::~DocumentWriter() {
    // A writer inside another leaves the spare to the larger of the two.
    if (_capacity > tSpareRoom.capacity) {
        tSpareRoom.text = std::move(_text);
        tSpareRoom.capacity = _capacity;
    }
}

void DocumentWriter::grow(size_t bytes) {
    _capacity = std::max(_capacity * 2, _size + bytes);
    std::unique_ptr<char[]> larger(new char[_capacity]);
    if (_size > 0) std::memcpy(larger.get(), _text.get(), _size);
    _text = std::move(larger);
}

void DocumentWriter::close(std::string_view endTag) {
    --_depth;
    if (_openPending) {
        put(" />\n");
        _openPending = false;
        return;
    }
    line(endTag);
}

void DocumentWriter::textElement(std::string_view openTag, std::string_view text, std::string_view closeTag) {
    indent();
    put(openTag);
    escaped(text);
    put(closeTag);
}

void DocumentWriter::integer(int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    plainElement("<integer>", std::string_view(text, static_cast<size_t>(end - text)), "</integer>\n");
}

void DocumentWriter::real(double value) {
    plainElement("<real>", std::isfinite(value) ? number_text::shortest(value) : std::string("0"), "</real>\n");
}

void DocumentWriter::value(const Value& value) {
    switch (value.getType()) {
    case Value::Type::Map: return dictionary(value.asValueMap());
    case Value::Type::Vector:
        beginArray();
        for (auto& v : value.asValueVector()) this->value(v);
        return endArray();
    case Value::Type::Bool: return boolean(value.asBool());
    case Value::Type::Integer: return integer(value.asInt64());
    case Value::Type::Real: return real(value.asDouble());
    case Value::Type::String: return string(value.stringView());
    case Value::Type::Null: return null();
    }
}

void DocumentWriter::dictionary(const ValueMap& map) {
    beginDict();
    for (auto& [k, v] : map) {
        key(k);
        value(v);
    }
    endDict();
}

// Markup characters as entities; a raw carriage return comes back as a line feed from any XML
// reader, so it is written as a character reference. Ill-formed UTF-8, control characters other
// than tab, line feed and carriage return, and U+FFFE/U+FFFF have no place in an XML file: other
// plist readers refuse the whole file for one of them. Each becomes U+FFFD; `_replaced` counts
// the strings that changed.
void DocumentWriter::escaped(std::string_view text) {
    bool changed = false;
    size_t plain = 0; // start of the run of bytes copied as they are
    for (size_t i = 0; i < text.size();) {
        if (kCopiedAsItIs[static_cast<unsigned char>(text[i])]) {
            ++i;
            continue;
        }
        put(text.substr(plain, i - plain));
        const utf8::Decoded d = utf8::decode(text, i);
        if (!d.valid || !allowedInXml(d.codePoint)) {
            put(kReplacementBytes);
            changed = true;
        } else {
            switch (d.codePoint) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '\r': put("&#13;"); break;
            default: put(text.substr(i, d.length));
            }
        }
        i += d.length;
        plain = i;
    }
    put(text.substr(plain));
    if (changed) ++_replaced;
}

std::string DocumentWriter::finish() {
    std::string text;
    finishInto(text);
    return text;
}

void DocumentWriter::finishInto(std::string& text) {
    put(kDocumentEnd);
    if (_replaced > 0)
        log("#### plist: %d strings had characters an XML file cannot hold; written as U+FFFD", _replaced);
    text.assign(_text.get(), _size);
}

std::string serialize(const Value& root) {
    DocumentWriter writer;
    writer.value(root);
    return writer.finish();
}

std::string serialize(const ValueMap& root) {
    std::string text;
    serializeInto(root, text);
    return text;
}

void serializeInto(const ValueMap& root, std::string& text) {
    DocumentWriter writer;
    writer.dictionary(root);
    writer.finishInto(text);
}

} // namespace yume::plist
