#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/plist.h"
#include "engine/services/settings_store.h"
#include "match/round/card_table.h"
#include "match/save_file.h"
#include "setup_fixture.h"

using namespace yume;
using match::IdList;
using match::LoadedRound;
using match::SavedRound;

namespace {

// A round three turns in: each side has captured a pair, the player has played one card more, so
// six cards were played and drawn, two of them captured and four put down on the field.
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
    for (int id : {21, 22, 31, 32, 41, 42})
        r.lists[match::kSavedYourHand].push_back(take(id));
    for (int id : {23, 24, 33, 34, 43, 44, 51})
        r.lists[match::kSavedEnemyHand].push_back(take(id));
    for (int id : {61, 62, 52, 54, 81, 82, 91, 101, 111, 121})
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

// The file is written straight from the lists; its bytes are those of the dictionary file the
// lists make, empty lists and a full stock alike, and lists longer than any table holding
// numbers that are no card.
TEST(SaveFile, TheTextIsTheDictionaryFileOfTheLists) {
    SavedRound dealt;
    dealt.lists[match::kSavedStock] = IdList(match::allCardIds().begin(), match::allCardIds().end());
    SavedRound odd = midRound();
    for (int i = 0; i < 200; ++i) odd.lists[match::kSavedNowGet].push_back(i * 997 - 50000);
    odd.lists[match::kSavedField].push_back(std::numeric_limits<int>::min());
    for (const SavedRound& round : {midRound(), SavedRound{}, dealt, odd})
        EXPECT_EQ(match::saveFileText(round), plist::serialize(match::saveDictionary(round)));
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
    // A huge file is refused without being read: a valid save with megabytes of padding after it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole << std::string(4u << 20, ' ');
    const LoadedRound huge = match::readSaveFile(path);
    EXPECT_EQ(huge.status, LoadedRound::Status::Unplayable);
    EXPECT_NE(huge.problem.find("larger than any saved round"), std::string::npos) << huge.problem;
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

// ---- resuming in the match scene ----

namespace {

// A table from its lists; the captured cards go to their rank's pile and to the get list in order.
SavedRound roundWith(IdList stock, IdList yours, IdList theirs, IdList field, IdList yourCaptures,
                     IdList theirCaptures) {
    SavedRound r;
    r.lists[match::kSavedStock] = std::move(stock);
    r.lists[match::kSavedYourHand] = std::move(yours);
    r.lists[match::kSavedEnemyHand] = std::move(theirs);
    r.lists[match::kSavedField] = std::move(field);
    auto capture = [&r](const IdList& ids, bool your) {
        for (int id : ids) {
            const int rank = match::cardRank(id);
            const size_t base = your ? match::kSavedYour1 : match::kSavedEnemy1;
            r.lists[base + (rank == 1 ? 0 : rank == 5 ? 1 : rank == 10 ? 2 : 3)].push_back(id);
            r.lists[your ? match::kSavedYourGet : match::kSavedEnemyGet].push_back(id);
        }
    };
    capture(yourCaptures, true);
    capture(theirCaptures, false);
    return r;
}

// A table with the given field and captures; the hands and then the stock take the other cards
// in id order.
SavedRound tableOf(size_t yours, size_t theirs, size_t stock, IdList field, IdList yourCaptures = {},
                   IdList theirCaptures = {}) {
    IdList rest;
    for (int id : match::allCardIds()) {
        const auto used = [id](const IdList& list) { return std::ranges::find(list, id) != list.end(); };
        if (!used(field) && !used(yourCaptures) && !used(theirCaptures)) rest.push_back(id);
    }
    auto takeN = [&rest](size_t n) {
        IdList taken(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(n, rest.size())));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(taken.size()));
        return taken;
    };
    IdList yourHand = takeN(yours), theirHand = takeN(theirs), stockCards = takeN(stock);
    return roundWith(stockCards, yourHand, theirHand, field, yourCaptures, theirCaptures);
}

void saveForResume(const SavedRound& round, int koikoi = 0) {
    ASSERT_TRUE(match::writeSaveFile(match::saveFilePath(), round));
    progress::set(progress::keys::kSaikai, 1);
    progress::set(progress::keys::kKoikoiFlg, koikoi);
    progress::flush();
}

bool onTable(const GameScene& scene, const CardList& cards) {
    return std::ranges::all_of(cards, [&scene](const Ptr<Card>& c) { return c->getParent() == &scene; });
}

} // namespace

TEST(Resume, ASaveAtThePlayersTurnResumesWithThePlayerToMove) {
    SetupFixture s;
    std::array<IdList, match::kSavedListCount> dealt;
    {
        auto first = s.build();
        ASSERT_TRUE(first);
        dealt = first->savedIds();
    }
    // The window closes mid-round; the title's resume builds the scene again.
    UserDefault::reset();
    ASSERT_EQ(progress::get(progress::keys::kSaikai), 1);
    s.f.audio.clearEvents();
    auto scene = s.build();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->savedIds(), dealt);
    EXPECT_EQ(scene->getTurnPhase(), match::Phase::PlayerHand);
    const auto effects = s.f.audio.effectsPlayed();
    EXPECT_NE(std::ranges::find(effects, "se_taiko.mp3"), effects.end());
    // No entrance on a resume.
    s.f.headless.advance(1.5);
    EXPECT_FALSE(scene->getChildByTag(521));
    // The hand lies in its places, the playable cards raised by 10.
    const auto places = scene->generateYourCardPoint(8);
    for (size_t i = 0; i < 8; ++i) {
        const Vec2 at = scene->getCardYourList()[i]->getPosition(), place = places[i]->getPoint();
        EXPECT_NEAR(at.x, place.x, 1e-3) << i;
        EXPECT_TRUE(std::abs(at.y - place.y) < 1e-3 || std::abs(at.y - place.y - 10) < 1e-3) << i;
    }
}

// Neighbouring hand cards overlap. A tap where two of them do plays the card drawn over the
// other, the one the player sees, for every pair of the resumed hand.
TEST(Resume, ATapOnTheResumedHandPlaysTheCardThePlayerSees) {
    SetupFixture s;
    {
        auto first = s.build();
        ASSERT_TRUE(first);
    }
    for (size_t left = 0; left + 1 < 8; ++left) {
        SCOPED_TRACE("the hand's cards " + std::to_string(left) + " and " + std::to_string(left + 1));
        UserDefault::reset();
        auto scene = s.build();
        ASSERT_TRUE(scene);
        s.f.headless.advance(0.5); // the re-layout and the raised hints settle
        ASSERT_EQ(scene->getTurnPhase(), match::Phase::PlayerHand);
        const CardList hand = scene->getCardYourList();
        ASSERT_EQ(hand.size(), 8u);
        const Rect a = hand[left]->getWorldBoundingBox(), b = hand[left + 1]->getWorldBoundingBox();
        const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
        const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        // The one drawn later is on top.
        scene->sortAllChildren();
        const auto& drawn = scene->getChildren();
        auto drawnAt = [&drawn](const Card* card) {
            return std::ranges::find_if(drawn, [card](const Ptr<Node>& n) { return n.get() == card; }) - drawn.begin();
        };
        const Card* seen = drawnAt(hand[left]) > drawnAt(hand[left + 1]) ? hand[left].get() : hand[left + 1].get();

        s.f.headless.tap({(x0 + x1) / 2, (y0 + y1) / 2});
        const CardList& rest = scene->getCardYourList();
        ASSERT_EQ(rest.size(), 7u);
        EXPECT_EQ(std::ranges::find(rest, seen, &Ptr<Card>::get), rest.end())
            << "card " << seen->getCardIdNo() << " is seen but another was played";
    }
}

// Tables whose 48 cards are all there once but that no deal and no legal turns can reach: they
// used to be played, some of them for ever.
TEST(SaveFile, RefusesTablesNoDealCanReach) {
    MatchFixture f;
    IdList bigField;
    for (int id : match::allCardIds())
        if (match::cardMonth(id) > 1) bigField.push_back(id);
    bigField.erase(bigField.begin(), bigField.begin() + 2);
    struct Case {
        const char* what;
        SavedRound round;
    };
    const std::vector<Case> cases = {
        {"hands of 12 and 12 with an empty field", tableOf(12, 12, 24, {})},
        {"a field of 44 cards", tableOf(1, 1, 2, bigField)},
        {"nine cards in each hand", tableOf(9, 9, 22, {51, 61, 71, 81, 91, 101, 111, 121})},
        {"a stock that lost a card to the field", tableOf(8, 8, 23, {51, 61, 71, 81, 91, 101, 111, 121, 52})},
        {"a month three times on the field", tableOf(8, 8, 24, {51, 52, 53, 81, 91, 101, 111, 121})},
        {"five months twice on the field",
         tableOf(6, 7, 21, {11, 12, 21, 22, 31, 32, 41, 42, 51, 52}, {61, 62}, {71, 72})},
        {"an odd number of captured cards",
         tableOf(6, 7, 21, {81, 91, 101, 111, 121, 82, 92, 102, 112, 122, 83}, {61, 62, 63})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(match::writeSaveFile(match::saveFilePath(), c.round));
        const LoadedRound loaded = match::readSaveFile(match::saveFilePath());
        EXPECT_EQ(loaded.status, LoadedRound::Status::Unplayable) << c.what;
        EXPECT_FALSE(loaded.problem.empty()) << c.what;
    }
    // What the deal itself leaves, and the deepest table it can reach: four pairs on a field of
    // twelve months, the hands empty and eight cards in the stock.
    EXPECT_EQ(match::problemWith(tableOf(8, 8, 24, {11, 12, 21, 22, 31, 32, 41, 42})), "");
    IdList wideField{11, 12, 21, 22, 31, 32, 41, 42, 51, 61, 71, 81, 91, 101, 111, 121};
    IdList captured;
    for (int id : match::allCardIds())
        if (std::ranges::find(wideField, id) == wideField.end()) captured.push_back(id);
    const IdList yours(captured.begin(), captured.begin() + 14),
        theirs(captured.begin() + 14, captured.begin() + 24);
    EXPECT_EQ(match::problemWith(tableOf(0, 0, 8, wideField, yours, theirs)), "");
}

TEST(Resume, ASaveAfterThePlayersTurnResumesWithTheComputerToMove) {
    SetupFixture s;
    IdList stock = {91,  92,  93,  94,  101, 102, 103, 104, 111, 112, 113,
                    114, 121, 122, 123, 124, 63,  64,  82,  12,  13};
    const SavedRound round = roundWith(stock, {21, 22, 23, 31, 32, 33}, {41, 42, 43, 44, 51, 52, 53},
                                       {61, 62, 71, 72, 81, 83}, {14, 11, 24, 34}, {74, 73, 84, 54});
    ASSERT_EQ(match::problemWith(round), "");
    saveForResume(round, 1);
    auto scene = s.build();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->state().computerMoving());

    // The computer has already taken one card of its hand to the field; the rest is as saved.
    auto ids = scene->savedIds();
    const IdList& savedHand = round.lists[match::kSavedEnemyHand];
    const IdList& savedField = round.lists[match::kSavedField];
    ASSERT_EQ(ids[match::kSavedEnemyHand].size() + 1, savedHand.size());
    const int played = scene->getCurrentCard()->getCardIdNo();
    IdList handLeft = savedHand;
    std::erase(handLeft, played);
    EXPECT_EQ(ids[match::kSavedEnemyHand], handLeft);
    EXPECT_TRUE(std::equal(savedField.begin(), savedField.end(), ids[match::kSavedField].begin()));
    ids[match::kSavedEnemyHand] = savedHand;
    ids[match::kSavedField] = savedField;
    EXPECT_EQ(ids, round.lists);
    // Every list is rebuilt in its order; the get lists count but are not on the table.
    EXPECT_TRUE(onTable(*scene, scene->getCardAllList()));
    EXPECT_TRUE(onTable(*scene, scene->getCardEnemyPile(20)));
    for (const auto& c : scene->getCardYourGetList())
        EXPECT_EQ(c->getParent(), nullptr);
    for (const auto& c : scene->getCardAllList()) {
        EXPECT_EQ(c->getTag(), c->getCardIdNo() + 3000);
        EXPECT_EQ(c->getLocalZOrder(), 100);
    }
    // The field comes back on slots 0, 1, 2 ... in list order, at the field's scale and upright.
    const CardList& field = scene->getCardFieldList();
    for (size_t i = 0; i < savedField.size(); ++i) {
        EXPECT_AT(field[i]->getPosition(), scene->getFieldPosisionList()[i]->getPoint());
        EXPECT_FLOAT_EQ(field[i]->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(field[i]->getRotation(), 0);
    }
    EXPECT_AT(scene->getAkiPosition(), scene->getFieldPosisionList()[6]->getPoint());
    // The koi-koi call stays in force and its mood comes back; the draw bonuses start cleared.
    EXPECT_EQ(scene->getKoikoiFlg(), 1);
    EXPECT_FALSE(scene->getKoikoiNextCardPlayerFlg());
    EXPECT_FALSE(scene->getKoikoiNextCardEnemyFlg());
    s.f.headless.advance(0.55);
    EXPECT_EQ(scene->_moodBackground->getOpacity(), 255);
}

TEST(Resume, ADamagedOrMissingSaveDealsAFreshRound) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
        {"a card missing",
         [](const std::string& path) {
             SavedRound r = midRound();
             r.lists[match::kSavedStock].pop_back();
             match::writeSaveFile(path, r);
         }},
        {"a card twice",
         [](const std::string& path) {
             SavedRound r = midRound();
             r.lists[match::kSavedField][0] = 21;
             match::writeSaveFile(path, r);
         }},
        {"cut short",
         [](const std::string& path) {
             const std::string whole = *FileUtils::shared().getContents(path);
             std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 3);
         }},
        // Refused unread, without waiting on it, and replaced by the fresh deal's save.
        {"a FIFO",
         [](const std::string& path) {
             std::filesystem::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
         }},
        {"a link to /dev/zero",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink("/dev/zero", path);
         }},
    };
    for (const Case& c : cases) {
        SetupFixture s;
        progress::set(progress::keys::kCharNo, 3); // every third round against opponent 3 is lucky
        saveForResume(midRound());
        c.damage(match::saveFilePath());
        LogCapture log;
        auto scene = s.build();
        ASSERT_TRUE(scene) << c.what;
        EXPECT_EQ(scene->getCardAllList().size(), 24u) << c.what;
        EXPECT_EQ(scene->getCardYourList().size(), 8u) << c.what;
        EXPECT_EQ(scene->getCardEnemyList().size(), 8u) << c.what;
        EXPECT_EQ(scene->getCardFieldList().size(), 8u) << c.what;
        const bool refused = std::ranges::any_of(log.lines(), [](const std::string& line) {
            return line.starts_with("#### continueGame: the saved round cannot be resumed");
        });
        EXPECT_EQ(refused, std::string(c.what) != "missing") << c.what;
        // One round began: one drum, one step of the lucky-round count.
        EXPECT_EQ(std::ranges::count(s.f.audio.effectsPlayed(), "se_taiko.mp3"), 1) << c.what;
        UserDefault::reset();
        EXPECT_EQ(progress::get(progress::keys::kTorimoCnt), 1) << c.what;
        // The fresh deal is saved in place of the damaged file.
        const LoadedRound now = match::readSaveFile(match::saveFilePath());
        ASSERT_EQ(now.status, LoadedRound::Status::Ok) << c.what;
        EXPECT_EQ(now.round.lists, scene->savedIds()) << c.what;
    }
}

TEST(Resume, ARoundWhoseHandsAreEmptyStartsANewOne) {
    SetupFixture s;
    // Sixteen turns played: eight cards left in the stock.
    IdList stock, yourCaptures{113, 114}, theirCaptures{123, 124};
    for (int id : match::allCardIds()) {
        if (match::cardMonth(id) <= 2)
            stock.push_back(id);
        else if (match::cardMonth(id) <= 6)
            yourCaptures.push_back(id);
        else if (match::cardMonth(id) <= 10)
            theirCaptures.push_back(id);
    }
    IdList field = {111, 112, 121, 122};
    saveForResume(roundWith(stock, {}, {}, field, yourCaptures, theirCaptures));
    auto scene = s.build();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getCardEnemyList().size(), 8u);
    EXPECT_TRUE(scene->getCardYourGetList().empty());
    EXPECT_EQ(scene->getCardAllList().size(), 24u);
    // Only the new round's 48 cards are on the table.
    size_t cards = 0;
    for (const auto& child : scene->getChildren())
        cards += dynamic_cast<Card*>(child.get()) != nullptr;
    EXPECT_EQ(cards, 48u);
}

TEST(Resume, AFailedSaveIsLoggedAndPlayGoesOn) {
    SetupFixture s;
    auto scene = s.build();
    ASSERT_TRUE(scene);
    // The writable directory's place is taken by a plain file: nothing can be written there.
    const std::filesystem::path blocked = s.f.writable / "blocked";
    std::ofstream(blocked) << "x";
    FileUtils::shared().setWritablePath((blocked / "sub").string());
    LogCapture log;
    scene->saveCardList();
    const std::string path = (blocked / "sub" / "savadata.svd").string();
    EXPECT_TRUE(log.contains("save Failed:" + path));
    EXPECT_TRUE(log.contains("カード配列を保存しました"));
    FileUtils::shared().setWritablePath(s.f.writable.string());
    scene->saveCardList();
    EXPECT_EQ(match::readSaveFile(match::saveFilePath()).status, LoadedRound::Status::Ok);
}

// The save made when the player's turn ends, read back by the next scene: the computer moves next.
TEST(Resume, ARoundPlayedByTouchResumesFromTheSaveAtTheChangeOfTurn) {
    SetupFixture s;
    Random::shared().seed(11);
    auto scene = s.build();
    ASSERT_TRUE(scene);
    s.f.headless.advance(3.2);
    ASSERT_EQ(scene->getTurnPhase(), match::Phase::PlayerHand);
    LogCapture log;
    // Play the first hand card; take the first matching field card whenever a choice is asked.
    s.f.headless.tap(scene->getCardYourList()[0]->getPosition());
    for (int step = 0; step < 40 && !log.contains("save Success:" + match::saveFilePath()); ++step) {
        if (scene->getTurnPhase() == match::Phase::PlayerChoosesPlayed || scene->getTurnPhase() == match::Phase::PlayerChoosesDrawn) {
            const int month = scene->getCurrentCard()->getTsukiNo();
            for (const auto& c : scene->getCardFieldList())
                if (c->getTsukiNo() == month) {
                    s.f.headless.tap(c->getPosition());
                    break;
                }
        }
        s.f.headless.advance(0.1);
    }
    ASSERT_TRUE(log.contains("save Success:" + match::saveFilePath())) << "the turn did not end";
    const LoadedRound saved = match::readSaveFile(match::saveFilePath());
    ASSERT_EQ(saved.status, LoadedRound::Status::Ok) << saved.problem;
    EXPECT_EQ(saved.round.lists[match::kSavedYourHand].size(), 7u);
    EXPECT_EQ(saved.round.lists[match::kSavedEnemyHand].size(), 8u);

    // The window closes; the next scene resumes with the computer to move and the player's side as saved.
    UserDefault::reset();
    auto resumed = s.build();
    ASSERT_TRUE(resumed);
    EXPECT_TRUE(resumed->state().computerMoving());
    const auto ids = resumed->savedIds();
    for (size_t list : {match::kSavedStock, match::kSavedYourHand, match::kSavedYour1, match::kSavedYour5,
                        match::kSavedYour10, match::kSavedYour20, match::kSavedYourGet})
        EXPECT_EQ(ids[list], saved.round.lists[list]) << match::kSavedListKeys[list];
}
