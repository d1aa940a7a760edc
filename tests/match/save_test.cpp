#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/plist.h"
#include "match/card_table.h"
#include "match/save_file.h"
#include "match_fixture.h"

using namespace yume;
using match::IdList;
using match::LoadedRound;
using match::SavedRound;

namespace {

// A round a few turns in: each side has captured a pair, the player has played one card more.
SavedRound midRound() {
    SavedRound r;
    IdList all(match::allCardIds().begin(), match::allCardIds().end());
    auto take = [&all](int id) {
        std::erase(all, id);
        return id;
    };
    r.lists[match::kSavedYour20] = {take(14)};
    r.lists[match::kSavedYour1] = {take(11)};
    r.lists[match::kSavedYourGet] = {14, 11};
    r.lists[match::kSavedEnemy10] = {take(74)};
    r.lists[match::kSavedEnemy5] = {take(73)};
    r.lists[match::kSavedEnemyGet] = {74, 73};
    for (int id : {21, 22, 23, 24, 31, 32, 33})
        r.lists[match::kSavedYourHand].push_back(take(id));
    for (int id : {41, 42, 43, 44, 51, 52, 53, 54})
        r.lists[match::kSavedEnemyHand].push_back(take(id));
    for (int id : {61, 62, 63, 64, 81, 82, 83})
        r.lists[match::kSavedField].push_back(take(id));
    r.lists[match::kSavedStock] = all;
    return r;
}

std::string writeDictionary(const std::filesystem::path& path, const ValueMap& dictionary) {
    writeFileAtomically(path.string(), plist::serialize(Value(dictionary)));
    return path.string();
}

} // namespace

TEST(SaveFile, WritesTextIdsUnderTheListNamesAndReadsThemBackInOrder) {
    MatchFixture f;
    const SavedRound round = midRound();
    const std::string path = match::saveFilePath();
    EXPECT_EQ(path, (f.writable / "savadata.svd").string());
    ASSERT_TRUE(match::writeSaveFile(path, round));

    // A fresh read of the file as a plain dictionary: fifteen arrays of decimal texts.
    const ValueMap file = FileUtils::shared().getValueMapFromFile(path);
    ASSERT_EQ(file.size(), 15u);
    const ValueVector& yourGet = valueAt(file, "_cardYourGetList").asValueVector();
    ASSERT_EQ(yourGet.size(), 2u);
    EXPECT_EQ(yourGet[0].getType(), Value::Type::String);
    EXPECT_EQ(yourGet[0].asString(), "14");
    EXPECT_TRUE(valueAt(file, "_cardNowGetList").asValueVector().empty());

    const LoadedRound loaded = match::readSaveFile(path);
    ASSERT_EQ(loaded.status, LoadedRound::Status::Ok) << loaded.problem;
    EXPECT_EQ(loaded.round.lists, round.lists);
}

TEST(SaveFile, AMissingFileIsNotAnError) {
    MatchFixture f;
    const LoadedRound loaded = match::readSaveFile(match::saveFilePath());
    EXPECT_EQ(loaded.status, LoadedRound::Status::Missing);
}

TEST(SaveFile, AnUnreadableElementEndsItsListAndAMissingKeyLeavesItEmpty) {
    ValueMap dictionary = match::saveDictionary(midRound());
    dictionary["_cardFieldList"] = ValueVector{Value("61"), Value(62), Value("6x"), Value("63")};
    dictionary.erase("_cardEnemyGetList");
    const SavedRound round = match::roundFromDictionary(dictionary);
    EXPECT_EQ(round.lists[match::kSavedField], (IdList{61, 62}));
    EXPECT_TRUE(round.lists[match::kSavedEnemyGet].empty());
    EXPECT_EQ(round.lists[match::kSavedYourHand], midRound().lists[match::kSavedYourHand]);
}

// Tables that must not be played, whatever their cause: a torn write, an edited file.
TEST(SaveFile, RefusesEveryTableThatCannotBePlayed) {
    MatchFixture f;
    struct Case {
        const char* what;
        std::function<void(SavedRound&)> change;
    };
    const std::vector<Case> cases = {
        {"a card missing", [](SavedRound& r) { r.lists[match::kSavedStock].pop_back(); }},
        {"a card twice", [](SavedRound& r) { r.lists[match::kSavedStock].back() = 61; }},
        {"a card on top of the 48", [](SavedRound& r) { r.lists[match::kSavedField].push_back(14); }},
        {"hands two apart",
         [](SavedRound& r) {
             r.lists[match::kSavedStock].push_back(r.lists[match::kSavedYourHand].back());
             r.lists[match::kSavedYourHand].pop_back();
         }},
        {"the player a card ahead",
         [](SavedRound& r) {
             r.lists[match::kSavedYourHand].push_back(r.lists[match::kSavedStock].back());
             r.lists[match::kSavedStock].pop_back();
             r.lists[match::kSavedYourHand].push_back(r.lists[match::kSavedStock].back());
             r.lists[match::kSavedStock].pop_back();
         }},
        {"a stock too short for the turns left",
         [](SavedRound& r) {
             auto& stock = r.lists[match::kSavedStock];
             auto& field = r.lists[match::kSavedField];
             field.insert(field.end(), stock.begin() + 10, stock.end());
             stock.resize(10);
         }},
        {"a pile of the wrong rank",
         [](SavedRound& r) { std::swap(r.lists[match::kSavedYour20], r.lists[match::kSavedYour1]); }},
        {"captures that do not match the piles", [](SavedRound& r) { r.lists[match::kSavedYourGet] = {14}; }},
        {"a capture half scored",
         [](SavedRound& r) {
             r.lists[match::kSavedNowGet] = {14, 11};
         }},
    };
    for (const Case& c : cases) {
        SavedRound round = midRound();
        c.change(round);
        ASSERT_TRUE(match::writeSaveFile(match::saveFilePath(), round));
        const LoadedRound loaded = match::readSaveFile(match::saveFilePath());
        EXPECT_EQ(loaded.status, LoadedRound::Status::Unplayable) << c.what;
        EXPECT_FALSE(loaded.problem.empty()) << c.what;
    }
    EXPECT_TRUE(match::problemWith(midRound()).empty());
}

TEST(SaveFile, AFileCutShortOrNotADictionaryIsRefused) {
    MatchFixture f;
    const std::string path = match::saveFilePath();
    ASSERT_TRUE(match::writeSaveFile(path, midRound()));
    const std::string whole = *FileUtils::shared().getContents(path);
    for (size_t keep : {whole.size() / 2, whole.size() - 20, size_t{0}}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, keep);
        EXPECT_EQ(match::readSaveFile(path).status, LoadedRound::Status::Unplayable) << keep;
    }
    writeFileAtomically(path, plist::serialize(Value(ValueVector{Value("11")})));
    EXPECT_EQ(match::readSaveFile(path).status, LoadedRound::Status::Unplayable);
    // Every list cut off at its first element, as a file written by hand might be.
    ValueMap shortLists;
    for (const char* key : match::kSavedListKeys)
        shortLists[key] = ValueVector{};
    EXPECT_EQ(match::readSaveFile(writeDictionary(path, shortLists)).status, LoadedRound::Status::Unplayable);
}

// A save killed half-way leaves the previous save whole: a child process saves without pause and
// is killed at arbitrary moments; every time, the file on disk is a round that can be resumed.
TEST(SaveFile, AKillDuringASaveLeavesAPlayableFile) {
    MatchFixture f;
    const std::string path = match::saveFilePath();
    SavedRound later = midRound();
    std::swap(later.lists[match::kSavedField][0], later.lists[match::kSavedField][1]);
    ASSERT_TRUE(match::writeSaveFile(path, midRound()));
    for (int attempt = 0; attempt < 10; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                match::writeSaveFile(path, i % 2 ? later : midRound());
        }
        ::usleep(2000 + 1000 * attempt);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const LoadedRound loaded = match::readSaveFile(path);
        ASSERT_EQ(loaded.status, LoadedRound::Status::Ok) << attempt << ": " << loaded.problem;
    }
}
