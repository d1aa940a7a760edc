/*
 * Builds the fixed list once, on the first call, and hands out the same rows after that. row()
 * takes the texts from the yaku table and the examples from the list below, which card() and
 * note() fill with the two kinds of example.
 */
#include "overlays/yaku_list_rows.h"

#include "match/round/yaku.h"

namespace {

// The frame name is kept as a bare pointer, so it must outlive the rows; string literals do.
YakuListExample card(const char* frame, float offset) { return {frame, {}, offset}; }
YakuListExample note(std::string text, float offset) { return {nullptr, std::move(text), offset}; }

// A row from the yaku table: the name and value are the table's, the examples the list's own.
YakuListRow row(int yaku, std::vector<YakuListExample> examples) {
    const match::YakuInfo& info = match::yakuInfo(yaku);
    // A counting yaku is worth one mon per card from its threshold on.
    const int value = info.counting() ? 1 : info.value;
    // For a counting yaku the passed examples are replaced, so its row can pass {}. A threshold of
    // 5, say, puts 5枚 on the first line.
    if (info.counting())
        examples = {note(std::string(info.cardKind) + "を" + std::to_string(info.threshold) + "枚\n以降1枚毎に+1文", 0)};
    return {yaku, info.name, std::to_string(value) + "文", std::move(examples)};
}

} // namespace

const std::vector<YakuListRow>& yakuListRows() {
    using namespace match;
    // Cards that are all needed stand 20 apart. Cards of which three are enough stand 5 apart,
    // with the note 10 past the last (15, then 25). In kAmeShikou the first card stands apart at
    // 0, and the note speaks of the four from 24 to 39.
    static const std::vector<YakuListRow> rows{
        row(kGokou, {card("card_01_4.png", 0), card("card_03_4.png", 20), card("card_08_4.png", 40),
                     card("card_11_4.png", 60), card("card_12_4.png", 80)}),
        row(kShikou, {card("card_01_4.png", 0), card("card_03_4.png", 20), card("card_08_4.png", 40),
                      card("card_12_4.png", 60)}),
        row(kAmeShikou, {card("card_11_4.png", 0), card("card_01_4.png", 24), card("card_03_4.png", 29),
                         card("card_08_4.png", 34), card("card_12_4.png", 39), note("のうち3枚", 49)}),
        row(kSankou, {card("card_01_4.png", 0), card("card_03_4.png", 5), card("card_08_4.png", 10),
                      card("card_12_4.png", 15), note("のうち3枚", 25)}),
        row(kInoshikacho, {card("card_06_4.png", 0), card("card_07_4.png", 20), card("card_10_4.png", 40)}),
        row(kAotan, {card("card_06_3.png", 0), card("card_09_3.png", 20), card("card_10_3.png", 40)}),
        row(kAkatan, {card("card_01_3.png", 0), card("card_02_3.png", 20), card("card_03_3.png", 40)}),
        row(kTsukimi, {card("card_08_4.png", 0), card("card_09_4.png", 20)}),
        row(kHanami, {card("card_03_4.png", 0), card("card_09_4.png", 20)}),
        row(kTane, {}),
        row(kTan, {}),
        row(kKasu, {}),
    };
    return rows;
}
