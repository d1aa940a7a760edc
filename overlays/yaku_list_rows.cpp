/*
 * Holds the fixed table behind the yaku list, built on the first call and shared by reference
 * afterwards. Each example is either a card or a note, and the reader tells them apart by a null
 * cardFrame, so the two helpers fill exactly one of the pointers.
 */
#include "overlays/yaku_list_rows.h"

namespace {
YakuListExample card(const char* frame, float offset) { return {frame, nullptr, offset}; }
YakuListExample note(const char* text, float offset) { return {nullptr, text, offset}; }
} // namespace

const std::array<YakuListRow, 12>& yakuListRows() {
    // Offsets run rightwards from the row's example start. Steps of 20 set cards side by side,
    // while steps of 5 fan out a group to choose from: in 雨四光 the required card is at 0, the four
    // candidates are at 24 to 39, and the note "three of these" follows at 49.
    static const std::array<YakuListRow, 12> rows{{
        {"五光", "15文",
         {card("card_01_4.png", 0), card("card_03_4.png", 20), card("card_08_4.png", 40), card("card_11_4.png", 60),
          card("card_12_4.png", 80)}},
        {"四光", "10文",
         {card("card_01_4.png", 0), card("card_03_4.png", 20), card("card_08_4.png", 40), card("card_12_4.png", 60)}},
        {"雨四光", "8文",
         {card("card_11_4.png", 0), card("card_01_4.png", 24), card("card_03_4.png", 29), card("card_08_4.png", 34),
          card("card_12_4.png", 39), note("のうち3枚", 49)}},
        {"三光", "6文",
         {card("card_01_4.png", 0), card("card_03_4.png", 5), card("card_08_4.png", 10), card("card_12_4.png", 15),
          note("のうち3枚", 25)}},
        {"猪鹿蝶", "6文", {card("card_06_4.png", 0), card("card_07_4.png", 20), card("card_10_4.png", 40)}},
        {"青短", "6文", {card("card_06_3.png", 0), card("card_09_3.png", 20), card("card_10_3.png", 40)}},
        {"赤短", "6文", {card("card_01_3.png", 0), card("card_02_3.png", 20), card("card_03_3.png", 40)}},
        {"月見酒", "6文", {card("card_08_4.png", 0), card("card_09_4.png", 20)}},
        {"花見酒", "6文", {card("card_03_4.png", 0), card("card_09_4.png", 20)}},
        {"たね", "1文", {note("たね札を5枚\n以降1枚毎に+1文", 0)}},
        {"短冊", "1文", {note("短冊札を5枚\n以降1枚毎に+1文", 0)}},
        {"かす", "1文", {note("かす札を10枚\n以降1枚毎に+1文", 0)}},
    }};
    return rows;
}
