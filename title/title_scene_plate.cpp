// The plate a character is shown on in the main menu and the new-game list.
#include <string>

#include "app/load_data.h"
#include "progress/keys.h"
#include "title/title_scene.h"

using namespace yume;

// Puts a plate together from a base and pictures looked up by character number, placed in the
// base's own coordinates. The clear value is read at build time, so the badge shows the state of
// that moment. Position and tag are left to the caller.
Ptr<Sprite> TitleScene::makeCharPlate(int charNo) {
    Ptr<Sprite> plate = LoadData::shared().spriteOrEmpty("btn_full_base_black.png");
    const Size size = plate->getContentSize();

    Ptr<Sprite> picture = LoadData::shared().characterPicture("img", charNo);
    picture->setScale(0.5f);
    picture->setAnchorPoint({1, 0});
    picture->setPosition(size.width, 3);
    plate->addChild(picture);

    Ptr<Sprite> name = LoadData::shared().characterPicture("str", charNo);
    name->setAnchorPoint({0, 0});
    name->setPosition(10, 3);
    plate->addChild(name);

    Ptr<Sprite> profile = LoadData::shared().characterPicture("pr", charNo);
    profile->setAnchorPoint({0, 0.5f});
    profile->setPosition(10, size.height - 5);
    plate->addChild(profile);

    const int clear = progress::get(progress::keys::kClear, charNo);
    // 10 and up gets the clear badge, exactly 1 the new badge; 0 and 2 to 9 get none.
    const char* badge = clear > 9 ? "icon_clear.png" : clear == 1 ? "icon_new.png" : nullptr;
    if (badge) {
        Ptr<Sprite> icon = LoadData::shared().spriteOrEmpty(badge);
        icon->setAnchorPoint({1, 0.7f});
        icon->setPosition(size.width - 5, size.height);
        icon->setName(badge);
        plate->addChild(icon);
    }
    return plate;
}
