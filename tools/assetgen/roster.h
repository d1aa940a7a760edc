#pragma once
// The texts of a season and of the general term list, as written in content/text/.
#include <string>
#include <vector>

namespace assetgen {

struct Term {
    std::string word, desc;
};

// One key of "config.plist" beyond its terms, such as "server_url".
struct Setting {
    std::string key, value;
};

struct Character {
    int no = 0;
    std::string name, desc, profile;
};

struct Item {
    int no = 0;
    std::string name, desc;
};

struct HelpPage {
    int guide = 0, page = 0;
    std::string heading, text;
};

struct Roster {
    std::vector<Character> characters;
    std::vector<Item> items;
    std::vector<HelpPage> helpPages;
    const Character* character(int no) const;
    const Item* item(int no) const;
    const HelpPage* helpPage(int guide, int page) const;
};

// Each returns false and appends to `errors` when the file is missing or a row is malformed.
bool loadTerms(const std::string& path, std::vector<Term>& out, std::vector<std::string>& errors);
bool loadCharacters(const std::string& path, std::vector<Character>& out, std::vector<std::string>& errors);
bool loadItems(const std::string& path, std::vector<Item>& out, std::vector<std::string>& errors);
bool loadSettings(const std::string& path, std::vector<Setting>& out, std::vector<std::string>& errors);
bool loadHelpPages(const std::string& path, std::vector<HelpPage>& out, std::vector<std::string>& errors);

// The number in a file name such as "char_img_101.png" or "thumb_item_115.jpg"; 0 when none.
int numberInName(const std::string& name);

} // namespace assetgen
