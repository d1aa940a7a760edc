#pragma once
// The help index with its three guides, and the page panel (tag 518) stacking a guide's pages
// top-down in a scroll view. The node itself is the title's `_help_contents` container.
#include <vector>

#include "engine/nodes/node.h"
#include "title/title_screen_host.h"

class HelpMenu : public yume::Node {
public:
    static constexpr int kDetailTag = 518;
    static constexpr int kButtonBase = 5000; // + guide − 1

    // `makeHelpMenu`: built hidden.
    static yume::Ptr<HelpMenu> create(TitleScreenHost& host);

    // The three index buttons, each tagged with its button number.
    const std::vector<yume::Node*>& hitList() const;

    void showHelp(int btnNo);
    void hideHelp();

    bool init(TitleScreenHost& host);

    // The number of pages of guide `guide` (1..3); 0 for any other guide.
    static int pageCount(int guide);

private:
    TitleScreenHost* _host = nullptr;
    std::vector<yume::Node*> _hitList;
};
