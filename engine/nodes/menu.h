#pragma once
// Menus of image buttons and two-state toggles. A menu claims a touch that begins on one of its
// enabled items, shows it pressed while the finger stays on it, and calls the item's callback
// when the touch ends on it.
#include <functional>
#include <vector>

#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

namespace yume {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    bool init() override;
    void setCallback(Callback cb) { _callback = std::move(cb); }
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    // Does the scene point fall on the item (through its whole transform)?
    bool containsScenePoint(Vec2 p) const;

protected:
    Callback _callback;
    bool _enabled = true, _selected = false;
};

// Shows the normal image, the pressed one while pressed, the disabled one when disabled.
class MenuItemSprite : public MenuItem {
public:
    static Ptr<MenuItemSprite> create(Node* normal, Node* pressed, Node* disabled, Callback cb);
    static Ptr<MenuItemSprite> create(Node* normal, Node* pressed, Callback cb) {
        return create(normal, pressed, nullptr, std::move(cb));
    }
    bool init(Node* normal, Node* pressed, Node* disabled, Callback cb);
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    Node* getNormalImage() const { return _normal.get(); }
    Node* getSelectedImage() const { return _pressed.get(); }
    Node* getDisabledImage() const { return _disabled.get(); }

private:
    void showState();
    Ptr<Node> _normal, _pressed, _disabled;
};

// Like MenuItemSprite, from names: an atlas frame of that name, else an image file. Null when
// the normal image is missing.
struct MenuItemImage {
    static Ptr<MenuItemSprite> create(const std::string& normal, const std::string& pressed,
                                      MenuItem::Callback cb, const std::string& disabled = "");
};

// Steps through its items at each activation (two states: off, on) and then calls back.
class MenuItemToggle : public MenuItem {
public:
    static Ptr<MenuItemToggle> create(std::vector<Ptr<MenuItem>> items, Callback cb);
    bool init(std::vector<Ptr<MenuItem>> items, Callback cb);
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _index; }
    MenuItem* getSelectedItem() const { return _items.empty() ? nullptr : _items[_index].get(); }

private:
    std::vector<Ptr<MenuItem>> _items;
    unsigned _index = 0;
};

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;
    // Inside a scroll view, a touch that travels this far vertically is a scroll, not a press.
    static constexpr float kScrollThreshold = 10;
    static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});
    template <class... I> static Ptr<Menu> createWith(Ptr<I>... items) {
        return create(std::vector<Ptr<MenuItem>>{Ptr<MenuItem>(items)...});
    }
    bool init(std::vector<Ptr<MenuItem>> items);
    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    MenuItem* itemAt(Vec2 scenePoint) const;
    bool isInsideScrollView() const;
    // Drops the pressed item once the touch has become a scroll of the view around the menu.
    bool becameScroll(Touch* touch);
    bool _enabled = true;
    bool _scrolling = false;
    Ptr<MenuItem> _selectedItem;
};

} // namespace yume
