#include "match/save_file.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "match/round/card_table.h"

using namespace yume;

namespace match {

namespace {

// A card id written as its decimal text ("14"); an integer element is taken as well.
bool readCardId(const Value& element, int& id) {
    if (element.getType() == Value::Type::Integer) {
        id = element.asInt();
        return isCardId(id);
    }
    if (element.getType() != Value::Type::String) return false;
    const std::string text = element.asString();
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, id);
    return error == std::errc() && last == end && isCardId(id);
}

std::string formatted(const char* format, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The four piles of a side, by rank, as list indices.
struct SideLists {
    std::array<std::pair<size_t, int>, 4> piles;
    size_t getList;
    const char* name;
};
constexpr std::array<SideLists, 2> kSides = {{
    {{{{kSavedYour1, kRankKasu},
       {kSavedYour5, kRankTanzaku},
       {kSavedYour10, kRankTane},
       {kSavedYour20, kRankBright}}},
     kSavedYourGet,
     "player"},
    {{{{kSavedEnemy1, kRankKasu},
       {kSavedEnemy5, kRankTanzaku},
       {kSavedEnemy10, kRankTane},
       {kSavedEnemy20, kRankBright}}},
     kSavedEnemyGet,
     "computer"},
}};

std::string sideProblem(const SavedRound& round, const SideLists& side) {
    IdList captured;
    for (auto [list, rank] : side.piles) {
        for (int id : round.lists[list]) {
            if (cardRank(id) != rank) return formatted("card %d lies in a pile of rank %d", id, rank);
            captured.push_back(id);
        }
    }
    IdList got = round.lists[side.getList];
    std::ranges::sort(captured);
    std::ranges::sort(got);
    if (captured != got) return std::string("the ") + side.name + "'s captures do not match its piles";
    // Every capture takes two cards: the played or drawn one and one of its month on the field.
    if (captured.size() % 2 != 0) return std::string("the ") + side.name + " captured an odd number of cards";
    return {};
}

// The deal leaves no month three times on the field, and a card is only ever put down on a field
// without its month, so no month lies there three times and only the deal's pairs (at most four
// of its eight cards' months) lie there twice. This also bounds the field to its slots and the
// four pairs that may overlap them.
std::string fieldProblem(const IdList& field) {
    std::array<int, 13> perMonth{};
    int pairs = 0;
    for (int id : field) {
        const int count = ++perMonth[static_cast<size_t>(cardMonth(id))];
        if (count > 2) return formatted("month %d lies %d times on the field", cardMonth(id), count);
        if (count == 2) ++pairs;
    }
    if (static_cast<size_t>(pairs) > kFieldSize / 2)
        return formatted("%d months lie twice on the field", pairs);
    return {};
}

// The lists in the order a dictionary file keeps its keys: sorted.
const std::array<size_t, kSavedListCount>& listsInKeyOrder() {
    static const std::array<size_t, kSavedListCount> order = [] {
        std::array<size_t, kSavedListCount> lists{};
        for (size_t i = 0; i < lists.size(); ++i) lists[i] = i;
        std::ranges::sort(lists, [](size_t a, size_t b) {
            return std::string_view(kSavedListKeys[a]) < std::string_view(kSavedListKeys[b]);
        });
        return lists;
    }();
    return order;
}

} // namespace

ValueMap saveDictionary(const SavedRound& round) {
    ValueMap dictionary;
    for (size_t i = 0; i < kSavedListCount; ++i) {
        ValueVector texts;
        texts.reserve(round.lists[i].size());
        for (int id : round.lists[i])
            texts.emplace_back(std::to_string(id));
        dictionary[kSavedListKeys[i]] = Value(std::move(texts));
    }
    return dictionary;
}

SavedRound roundFromDictionary(const ValueMap& dictionary) {
    SavedRound round;
    for (size_t i = 0; i < kSavedListCount; ++i) {
        auto it = dictionary.find(kSavedListKeys[i]);
        if (it == dictionary.end() || it->second.getType() != Value::Type::Vector) continue;
        for (const Value& element : it->second.asValueVector()) {
            int id = 0;
            if (!readCardId(element, id)) break;
            round.lists[i].push_back(id);
        }
    }
    return round;
}

std::string problemWith(const SavedRound& round) {
    std::array<int, 125> seen{};
    int total = 0;
    for (size_t i = 0; i < kSavedTableLists; ++i) {
        for (int id : round.lists[i]) {
            if (++seen[static_cast<size_t>(id)] > 1) return formatted("card %d is on the table twice", id);
            ++total;
        }
    }
    if (total != kCardCount) return formatted("the table holds %d of the %d cards", total, kCardCount);

    // Only a table the deal and legal turns can reach is played on. The deal gives 8 cards to
    // each hand; the player moves first, so at a change of turn the hands are equal or the player
    // holds one less.
    const size_t yours = round.lists[kSavedYourHand].size();
    const size_t theirs = round.lists[kSavedEnemyHand].size();
    if (theirs > kHandSize || (yours != theirs && yours + 1 != theirs))
        return formatted("hands of %d and %d cards", static_cast<int>(yours), static_cast<int>(theirs));
    // Each turn played one hand card and drew one stock card, so the stock holds the deal's
    // remainder less the turns played.
    const size_t played = 2 * kHandSize - yours - theirs;
    const size_t stock = static_cast<size_t>(kCardCount) - 2 * kHandSize - kFieldSize - played;
    if (round.lists[kSavedStock].size() != stock)
        return formatted("a stock of %d cards after %d turns",
                         static_cast<int>(round.lists[kSavedStock].size()), static_cast<int>(played));
    if (std::string problem = fieldProblem(round.lists[kSavedField]); !problem.empty()) return problem;
    if (!round.lists[kSavedNowGet].empty()) return "a capture was being scored";
    for (const SideLists& side : kSides) {
        if (std::string problem = sideProblem(round, side); !problem.empty()) return problem;
    }
    return {};
}

std::string saveFilePath() {
    return FileUtils::shared().getWritablePath() + kSaveFileName;
}

namespace {

// A line or two of the file in a block of fixed size, copied whole with one copy the compiler
// makes inline: the buffer it goes to keeps a block's room past the text's end.
struct Piece {
    static constexpr size_t kRoom = 48;
    std::array<char, kRoom> bytes{};
    size_t size = 0;

    Piece() = default;
    explicit Piece(std::string_view text) : size(text.size()) {
        assert(text.size() <= kRoom);
        text.copy(bytes.data(), bytes.size());
    }
    char* copyTo(char* at) const {
        std::memcpy(at, bytes.data(), kRoom);
        return at + size;
    }
};

// The element of one card in its array: "\t\t\t<string>14</string>\n".
Piece cardPiece(int id) {
    return Piece("\t\t\t<string>" + std::to_string(id) + "</string>\n");
}

// The save file is written at every change of turn and is the same few lines in another order,
// so every card's element and every list's key and array tags are made once and then copied
// whole. The bytes are those plist::serialize gives saveDictionary (the save tests compare them).
struct SaveTextPieces {
    std::array<Piece, 125> cards;                // by id, 0 to 124 (the card ids and the numbers between)
    std::array<Piece, kSavedListCount> opened;   // the key and an array with elements
    std::array<Piece, kSavedListCount> keyEmpty; // the key and an empty array
    Piece dictOpen{"\t<dict>\n"}, arrayClose{"\t\t</array>\n"}, dictClose{"\t</dict>\n"};

    SaveTextPieces() {
        for (size_t id = 0; id < cards.size(); ++id) cards[id] = cardPiece(static_cast<int>(id));
        for (size_t list = 0; list < kSavedListCount; ++list) {
            const std::string key = std::string("\t\t<key>") + kSavedListKeys[list] + "</key>\n";
            opened[list] = Piece(key + "\t\t<array>\n");
            keyEmpty[list] = Piece(key + "\t\t<array />\n");
        }
    }
    // The element made once for a card; none for a number beyond the table.
    const Piece* card(int id) const {
        return static_cast<unsigned>(id) < cards.size() ? &cards[static_cast<size_t>(id)] : nullptr;
    }
};

const SaveTextPieces& saveTextPieces() {
    static const SaveTextPieces pieces;
    return pieces;
}

// Replaces `text` with the file's text; a string that held an earlier save keeps its room.
void putSaveText(const SavedRound& round, std::string& text) {
    const SaveTextPieces& pieces = saveTextPieces();
    // Room for every piece at its largest, the text's frame, and the last piece's block.
    size_t pieceCount = 2 + 2 * kSavedListCount;
    for (const IdList& ids : round.lists) pieceCount += ids.size();
    const size_t room = plist::kDocumentStart.size() + plist::kDocumentEnd.size() + (pieceCount + 1) * Piece::kRoom;
    // A table of 48 cards fits the stack buffer; longer lists (never saved in play) take the heap.
    char onStack[8192];
    std::unique_ptr<char[]> onHeap;
    char* const buffer = room <= sizeof onStack ? onStack : (onHeap = std::make_unique_for_overwrite<char[]>(room)).get();

    char* at = buffer;
    at += plist::kDocumentStart.copy(at, plist::kDocumentStart.size());
    at = pieces.dictOpen.copyTo(at);
    for (size_t list : listsInKeyOrder()) {
        const IdList& ids = round.lists[list];
        if (ids.empty()) {
            at = pieces.keyEmpty[list].copyTo(at);
            continue;
        }
        at = pieces.opened[list].copyTo(at);
        for (int id : ids) {
            const Piece* card = pieces.card(id);
            at = card ? card->copyTo(at) : cardPiece(id).copyTo(at);
        }
        at = pieces.arrayClose.copyTo(at);
    }
    at = pieces.dictClose.copyTo(at);
    at += plist::kDocumentEnd.copy(at, plist::kDocumentEnd.size());
    text.assign(buffer, at);
}

} // namespace

std::string saveFileText(const SavedRound& round) {
    std::string text;
    putSaveText(round, text);
    return text;
}

bool writeSaveFile(const std::string& path, const SavedRound& round) {
    // Written at every change of turn: the text reuses the room of the last one.
    static thread_local std::string text;
    putSaveText(round, text);
    return writeFileAtomically(path, text);
}

LoadedRound readSaveFile(const std::string& path) {
    LoadedRound loaded;
    // Never more than any table takes, and only from a regular file: a FIFO or a device in its
    // place is refused without waiting on it, and the next save replaces it.
    FileBytes file = readRegularFile(path, kMaxSaveFileBytes);
    if (file.status == FileBytes::Status::Missing) return loaded;
    if (!file.ok()) {
        loaded.status = LoadedRound::Status::Unplayable;
        loaded.problem = file.status == FileBytes::Status::TooLarge
                             ? "more than " + std::to_string(kMaxSaveFileBytes) + " bytes, larger than any saved round"
                             : "the file " + file.problem(kMaxSaveFileBytes);
        return loaded;
    }
    loaded.status = LoadedRound::Status::Unplayable;
    const std::optional<Value> root = plist::parse(file.bytes);
    if (!root || root->getType() != Value::Type::Map) {
        loaded.problem = "not a dictionary file";
        return loaded;
    }
    loaded.round = roundFromDictionary(root->asValueMap());
    loaded.problem = problemWith(loaded.round);
    if (loaded.problem.empty()) loaded.status = LoadedRound::Status::Ok;
    return loaded;
}

} // namespace match
