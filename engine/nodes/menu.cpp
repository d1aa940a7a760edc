/*
 * Tracks one touch from press to release and turns it into a call of an item's callback. The menu
 * hit-tests its children for the topmost usable item, holds it in _selectedItem while it is
 * pressed, and lets go of it before activating it. Items switch their own look in selected(),
 * unselected() and setEnabled(); a toggle passes these on to the items it steps through. Each
 * touch handler relies on _selectedItem and _scrolling as the one before left them, so every way
 * out of a touch has to reset both.
 */
#include "engine/nodes/menu.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/director.h"
#include "engine/nodes/scroll_view.h"

namespace yume {

// ---- MenuItem ----

bool MenuItem::init() {
    _anchor = {0.5f, 0.5f};
    return true;
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        // The callback may remove this item from its menu and drop the last reference to it. The
        // hold keeps the item alive until the callback returns.
        Ptr<MenuItem> keepAlive(this);
        Callback cb = _callback; // the callback may replace itself
        cb(this);
    }
}

bool MenuItem::containsScenePoint(Vec2 p) const {
    // Testing in the item's own space lets a plain rectangle serve for a turned or scaled item. An
    // unscaled 100 by 40 item centred at (200, 100) has its corner at (150, 80), so the point
    // (160, 90) becomes (10, 10) and hits.
    Vec2 local = convertToNodeSpace(p);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

// ---- MenuItemSprite ----

Ptr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback cb) {
    if (!normal) return nullptr;
    return makeInit<MenuItemSprite>(normal, pressed, disabled, std::move(cb));
}

bool MenuItemSprite::init(Node* normal, Node* pressed, Node* disabled, Callback cb) {
    MenuItem::init();
    _callback = std::move(cb);
    _normal = normal;
    _pressed = pressed;
    _disabled = disabled;
    for (Node* n : {normal, pressed, disabled}) {
        if (!n) continue;
        // A zero anchor puts each image's corner on the item's own origin, so the images cover the
        // rectangle that containsScenePoint() tests.
        n->setAnchorPoint({0, 0});
        n->setPosition(0, 0);
        addChild(n);
    }
    setContentSize(normal->getContentSize());
    showState();
    return true;
}

// Shows the normal image whenever the wanted one was not given: a disabled item without a disabled
// image still shows the normal one.
void MenuItemSprite::showState() {
    bool useDisabled = !_enabled && _disabled;
    bool usePressed = _enabled && _selected && _pressed;
    _normal->setVisible(!useDisabled && !usePressed);
    if (_pressed) _pressed->setVisible(usePressed);
    if (_disabled) _disabled->setVisible(useDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    showState();
}

namespace {
Ptr<Sprite> spriteNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto s = Sprite::createWithSpriteFrameName(name)) return s;
    return Sprite::create(name);
}
} // namespace

Ptr<MenuItemSprite> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                          MenuItem::Callback cb, const std::string& disabled) {
    // These Ptrs own the sprites until init() has added them as children, since
    // MenuItemSprite::create() takes bare pointers.
    Ptr<Sprite> n = spriteNamed(normal);
    if (!n) return nullptr;
    Ptr<Sprite> p = spriteNamed(pressed);
    Ptr<Sprite> d = spriteNamed(disabled);
    return MenuItemSprite::create(n, p, d, std::move(cb));
}

// ---- MenuItemToggle ----

Ptr<MenuItemToggle> MenuItemToggle::create(std::vector<Ptr<MenuItem>> items, Callback cb) {
    // With nulls gone and an empty list refused, the other methods can use _items[_index] without
    // a check.
    std::erase_if(items, [](auto& i) { return !i; });
    if (items.empty()) return nullptr;
    return makeInit<MenuItemToggle>(std::move(items), std::move(cb));
}

bool MenuItemToggle::init(std::vector<Ptr<MenuItem>> items, Callback cb) {
    MenuItem::init();
    _callback = std::move(cb);
    _items = std::move(items);
    setSelectedIndex(0);
    return true;
}

// Only the current item is a child of the toggle. The old one leaves without cleanup, so its
// actions and timers are still there when its turn comes again. An index past the end changes
// nothing.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= _items.size()) return;
    if (MenuItem* old = getSelectedItem(); old && old->getParent() == this) removeChild(old, false);
    _index = index;
    MenuItem* item = _items[_index].get();
    item->setAnchorPoint({0, 0});
    item->setPosition(0, 0);
    addChild(item);
    setContentSize(item->getContentSize());
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    // The step comes before the callback, so the callback reads the new index. With two items,
    // index 1 gives (1 + 1) % 2 = 0.
    setSelectedIndex((_index + 1) % static_cast<unsigned>(_items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    getSelectedItem()->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    getSelectedItem()->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Hidden items are set too, so that the next one swapped in already has the right state.
    for (auto& i : _items) i->setEnabled(on);
}

// ---- Menu ----

Ptr<Menu> Menu::create(std::vector<Ptr<MenuItem>> items) { return makeInit<Menu>(std::move(items)); }

bool Menu::init(std::vector<Ptr<MenuItem>> items) {
    Layer::init();
    _touchPriority = kDefaultPriority;
    _touchEnabled = true;
    Size win = Director::shared().getWinSize();
    // The origin sits at the middle of the window, so item positions count from there: in an 800
    // by 600 window it is at (400, 300).
    setPosition(win.width / 2, win.height / 2);
    for (auto& item : items)
        if (item) addChild(item);
    return true;
}

MenuItem* Menu::itemAt(Vec2 p) const {
    // The item drawn on top wins: walk from the last in drawing order.
    const_cast<Menu*>(this)->sortAllChildren();
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // Hidden and disabled items are passed over, so an enabled item beneath one can still be
        // hit.
        if (item && item->isVisible() && item->isEnabled() && item->containsScenePoint(p)) return item;
    }
    return nullptr;
}

bool Menu::isInsideScrollView() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (dynamic_cast<ScrollView*>(n)) return true;
    return false;
}

bool Menu::becameScroll(Touch* touch) {
    // Once a touch is a scroll it stays one, even if the finger comes back to where it started.
    if (_scrolling) return true;
    if (!isInsideScrollView()) return false;
    // Only the vertical distance from the start counts: from y 200, a move to 191 (9) is still a
    // press and one to 189 (11) is a scroll.
    if (std::fabs(touch->getLocation().y - touch->getStartLocation().y) < kScrollThreshold) return false;
    _scrolling = true;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    return true;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second touch is refused while an item is held pressed.
    if (!_enabled || !isVisibleInTree() || _selectedItem) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    _scrolling = false;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (becameScroll(touch)) return;
    MenuItem* item = itemAt(touch->getLocation());
    // Also covers a finger that moves over empty space, where both are null.
    if (item == _selectedItem.get()) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    Ptr<Menu> keepAlive(this);
    // Checked here too, as the touch may pass the threshold only at its last point.
    if (becameScroll(touch)) {
        _scrolling = false;
        return;
    }
    Ptr<MenuItem> item = _selectedItem;
    // Cleared before the callback runs, so that an onExit() it sets off finds no item to release a
    // second time.
    _selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    // The item may have been taken out of the menu during the touch, hence the parent check.
    // Whether it is still enabled is left to activate().
    if (item->getParent() == this && item->containsScenePoint(touch->getLocation())) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _scrolling = false;
}

// A menu that leaves the scene in mid-touch must not keep an item pressed, or onTouchBegan() would
// refuse touches once it is back.
void Menu::onExit() {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _scrolling = false;
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Three items 40 high with
    // padding 5 give -5 + 3 * 45 = 130, and their centres land at 45, 0 and -45. Placing by centre
    // relies on the middle anchor set in MenuItem::init().
    float height = -padding;
    for (auto& c : _children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : _children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (auto& c : _children) width += c->getContentSize().width * c->getScaleX() + padding;
    // Runs from left to right: widths 100 and 60 with padding 10 make 170, so x starts at -85 and
    // the centres are -35 and 55.
    float x = -width / 2;
    for (auto& c : _children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace yume
