/*
 * Assembles complete HTML pages as strings, without touching files. Both pages start with
 * pageHead, which opens the body, and end with kPageFoot, which closes it, so the two belong
 * together. Titles and table cells pass through htmlEscape, while the fixed paragraphs are added
 * as they stand.
 */
#include "platform/host_pages.h"

namespace yume {

namespace {

// The boards the game submits to, by number.
std::string boardName(int board) {
    // A board without a name of its own still gets a readable label: 7 becomes "ボード 7".
    switch (board) {
    case 1:
        return "週間ポイント";
    case 3:
        return "五光成立回数";
    default:
        return "ボード " + std::to_string(board);
    }
}

std::string pageHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + htmlEscape(title) +
           "</title>\n<style>\n"
           "body { font-family: sans-serif; background: #faf3e0; color: #3e2723; margin: 2em; }\n"
           "h1 { color: #5d4037; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #a1887f; padding: 0.4em 1em; }\n"
           "td.score { text-align: right; }\n"
           "</style>\n</head>\n<body>\n<h1>" +
           htmlEscape(title) + "</h1>\n";
}

const char* kPageFoot = "</body>\n</html>\n";

} // namespace

// One pass over the input, so the ampersands it writes are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". The replaced characters are all ASCII, so the bytes of multi-byte UTF-8 text go
// through unchanged.
std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string rankingPage(const std::map<int, int>& bestScores) {
    std::string page = pageHead("ランキング");
    page += "<p>このコンピューターで記録した各ランキングの最高記録です。</p>\n";
    // Without scores the page shows a sentence in place of an empty table.
    if (bestScores.empty()) {
        page += "<p>まだ記録がありません。対局で勝つと記録されます。</p>\n";
    } else {
        page += "<table>\n<tr><th>ランキング</th><th>最高記録</th></tr>\n";
        // The map is ordered by key, so the rows come in ascending board number.
        for (const auto& [board, best] : bestScores) {
            page += "<tr><td>" + htmlEscape(boardName(board)) + "</td><td class=\"score\">" +
                    htmlEscape(std::to_string(best)) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    return page + kPageFoot;
}

std::string wallPage() {
    return pageHead("もっと遊ぶ") +
           "<p>スマートフォン版では、ここに広告ネットワークのおすすめアプリの一覧が表示され、"
           "気になるアプリをストアで開くことができます。</p>\n"
           "<p>デスクトップ版には広告がないため、このページだけを表示しています。</p>\n" +
           kPageFoot;
}

} // namespace yume
