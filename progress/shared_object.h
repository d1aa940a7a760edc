#pragma once
// The one process-wide object every scene reaches for: the sound and vibration switches, the
// configuration file and its word lists, the season data the title loads, the door design, and
// the handlers of the buttons several screens share.
#include <functional>
#include <string>

#include "engine/core/value.h"
#include "engine/nodes/node.h"

class SharedObject : public yume::Node {
public:
    static constexpr int kDefaultDoorDesign = 99;
    // Where the review and update buttons send the player; "store_url" in "config.plist" overrides it.
    static constexpr const char* kDefaultStoreLink = "market://details?id=info.torimo.yumegatari";

    static SharedObject& shared();

    bool getEnableBgm() const;
    bool getEnableSe() const;
    bool getEnableVibe() const;
    void toggleBgm();
    void toggleSe();
    void toggleVibe();
    // Volumes from the stored switches.
    void reflectSound();

    void setConfigDic(const yume::ValueMap& config) { _configDic = config; }
    const yume::ValueMap& getConfigDic() const { return _configDic; }
    void setWordList(const yume::ValueVector& words) { _wordList = words; }
    const yume::ValueVector& getWordList() const { return _wordList; }
    void setWordDescList(const yume::ValueVector& descriptions) { _wordDescList = descriptions; }
    const yume::ValueVector& getWordDescList() const { return _wordDescList; }
    // Reads "config.plist" from the resources into the dictionary and the two word lists.
    void loadConfig();

    void setSeasonTable(const yume::ValueMap& table) { _seasonTable = table; }
    const yume::ValueMap& getSeasonTable() const { return _seasonTable; }
    void setCurrentSeasonDic(const yume::ValueMap& season) { _currentSeasonDic = season; }
    const yume::ValueMap& getCurrentSeasonDic() const { return _currentSeasonDic; }
    void setCharLists(const yume::ValueVector& lists) { _charLists = lists; }
    const yume::ValueVector& getCharLists() const { return _charLists; }

    void setDoorDesign(int design) { _doorDesign = design; }
    int getDoorDesign() const { return _doorDesign; }

    std::string storeLink() const;

    // Shared button handlers; each plays the tap sound first.
    void buttonGamefeat(yume::Ref* sender = nullptr);
    void buttonReview(yume::Ref* sender = nullptr);
    void buttonTitle(yume::Ref* sender = nullptr);

    // The scene manager installs how to go back to the title, so this layer needs no scenes.
    static void setTitleSwitcher(std::function<void()> switcher);

private:
    SharedObject() = default;
    yume::ValueMap _configDic, _seasonTable, _currentSeasonDic;
    yume::ValueVector _charLists, _wordList, _wordDescList;
    int _doorDesign = kDefaultDoorDesign;
};
