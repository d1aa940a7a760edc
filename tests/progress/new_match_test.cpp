/*
 * Stores character 201 with level 7 over the leftovers of an earlier match, then reads the file
 * through a second UserDefault, so that only values already flushed to disk count.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/headless.h"
#include "engine/services/settings_store.h"
#include "progress/new_match.h"
#include "progress/shared_object.h"
#include "tests/support/test_resources.h"

using namespace yume;

TEST(NewMatch, StoresTheChoiceTheNameAndFreshCountersFlushed) {
    Headless headless;
    fixture::Resources res("newmatch");
    UserDefault::reset();
    SharedObject::shared().setCharLists(
        {Value(ValueVector{Value(ValueMap{{"char_no", "101"}, {"char_name", "小夜"}})}),
         Value(ValueVector{Value(ValueMap{{"char_no", 201}, {"char_name", "玄"}})})});
    auto& store = UserDefault::shared();
    // The old values are nonzero so that the zeros found later prove a reset.
    store.setIntegerForKey("saikai", 2);
    store.setIntegerForKey("cnt_kasu", 4);
    store.setIntegerForKey("total_point", 30);
    new_match::storeChoice(201, 7);
    UserDefault fresh(store.path());
    EXPECT_EQ(fresh.getIntegerForKey("char_no"), 201);
    EXPECT_EQ(fresh.getStringForKey("char_name"), "玄");
    EXPECT_EQ(fresh.getIntegerForKey("enemy_level"), 7);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(fresh.getIntegerForKey("saikai", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("cnt_kasu", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("total_point", -1), 0);
    EXPECT_EQ(new_match::characterName(101), "小夜"); // numbers stored as text match too
    // A number found in neither list gives an empty name.
    EXPECT_EQ(new_match::characterName(999), "");
    UserDefault::reset();
}
