/*
 * Decides whether a season's files have the shape the game reads, before anything relies on them.
 * The byte versions parse their input and pass the root to the value versions, which return
 * nothing for a usable file or a phrase saying what is wrong. seasonFileReady runs the same season
 * check on the copy in the writable directory.
 */
#include "online/season_file_check.h"

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "online/season_data.h"

using namespace yume;

namespace online {

namespace {

// The phrase is worded to finish a log sentence about the file. An empty array passes here.
std::optional<std::string> arrayOfDictionariesProblem(const ValueMap& root, const char* key) {
    const Value& list = valueAt(root, key);
    if (list.getType() != Value::Type::Vector) return std::string("its \"") + key + "\" is not an array";
    for (const Value& entry : list.asValueVector())
        if (entry.getType() != Value::Type::Map) return std::string("an entry of its \"") + key + "\" is not a dictionary";
    return std::nullopt;
}

std::optional<std::string> arrayOfStringsProblem(const ValueMap& root, const char* key) {
    const Value& list = valueAt(root, key);
    if (list.getType() != Value::Type::Vector) return std::string("its \"") + key + "\" is not an array";
    for (const Value& entry : list.asValueVector())
        if (entry.getType() != Value::Type::String) return std::string("an entry of its \"") + key + "\" is not a string";
    return std::nullopt;
}

// Stops empty input before the parser, so both callers report it just like bytes that do not
// parse.
std::optional<Value> parsed(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    return plist::parse(bytes);
}

} // namespace

std::optional<std::string> seasonFileProblem(int season, const Value& root) {
    if (root.getType() != Value::Type::Map) return "it is not a dictionary";
    const ValueMap& map = root.asValueMap();
    if (auto problem = arrayOfDictionariesProblem(map, "char_list")) return problem;
    if (auto problem = arrayOfDictionariesProblem(map, "item_list")) return problem;
    // One matching character is enough, and entries of other seasons do not spoil the file: for
    // season 2, a single 201 will do. An empty "char_list" passes the array check above and is
    // refused here, while an empty "item_list" is accepted.
    for (const Value& entry : valueAt(map, "char_list").asValueVector())
        if (season_data::characterNumber(season, entry)) return std::nullopt;
    return "it names no character of season " + std::to_string(season);
}

std::optional<std::string> seasonBytesProblem(int season, std::string_view bytes) {
    std::optional<Value> root = parsed(bytes);
    if (!root) return "it is not a property list";
    return seasonFileProblem(season, *root);
}

std::optional<std::string> wordFileProblem(const Value& root) {
    if (root.getType() != Value::Type::Map) return "it is not a dictionary";
    if (auto problem = arrayOfStringsProblem(root.asValueMap(), "word")) return problem;
    return arrayOfStringsProblem(root.asValueMap(), "word_desc");
}

std::optional<std::string> wordBytesProblem(std::string_view bytes) {
    std::optional<Value> root = parsed(bytes);
    if (!root) return "it is not a property list";
    return wordFileProblem(*root);
}

bool seasonFileReady(int season) {
    auto& files = FileUtils::shared();
    const std::string name = season_data::seasonFileName(season);
    // A shipped file counts as ready without being opened; only a downloaded copy is examined.
    if (!files.shippedPathFor(name).empty()) return true;
    const std::string downloaded = files.getWritablePath() + name;
    // A season not downloaded yet is an ordinary case, so it gets no log line.
    if (!files.isFileExist(downloaded)) return false;
    if (auto problem = seasonFileProblem(season, Value(files.getValueMapFromFile(downloaded)))) {
        log("#### the downloaded %s is not usable: %s", name.c_str(), problem->c_str());
        return false;
    }
    return true;
}

} // namespace online
