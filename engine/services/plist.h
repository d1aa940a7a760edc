#pragma once
// XML property lists (the format standard plist tools read and write).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace yume::plist {

// The root object of the document; nullopt when the text is not a well-formed plist.
std::optional<Value> parse(std::string_view xml);

// A complete document with its XML declaration and DOCTYPE.
std::string serialize(const Value& root);

// The most bytes a text can take inside a written document, escapes and replacements included.
// A text keeps its number of characters through a write (see utf8::length).
size_t writtenSizeAtMost(std::string_view text);

} // namespace yume::plist
