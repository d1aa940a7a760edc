#pragma once
// The dictionary files the game reads: "config.plist", the season files and their term files.
#include "engine/core/value.h"
#include "tools/assetgen/roster.h"

namespace assetgen {

// {"word": [...], "word_desc": [...]}, in the order given, and each setting as a string.
yume::ValueMap configFile(const std::vector<Term>& terms, const std::vector<Setting>& settings = {});
// {"char_list": [{"char_no", "char_name", "char_desc", "char_pr"}...], "item_list": [{"item_no",
// "item_name", "item_desc"}...]}.
yume::ValueMap seasonFile(const std::vector<Character>& characters, const std::vector<Item>& items);
// A season's file list for the content server: {"filelist": [...]} (no "host": the files lie at
// the server's root).
std::string fileListJson(const std::vector<std::string>& names);

} // namespace assetgen
