/*
 * Pins the values of the element table and the functions that look things up in it. Each element's
 * row is compared field by field with a second copy of the expected values, so a change to the
 * table has to be repeated here on purpose. The other tests cover values without a row, the names
 * used in content, and the two fixed orders of elements.
 */
#include "game/frame/PowerType.h"

#include "engine/content/Reflect.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvel;

namespace {

// Turns a C string into a std::string so that comparisons go by content, not by address. Null
// becomes "(none)", since building a std::string from a null pointer is undefined.
auto Str = [](const char* s) { return std::string(s ? s : "(none)"); };

TEST(ElementTable, EveryElementHasItsRowWithTheGameValues) {
    // A null sound means the element has none; Rock has neither a charge nor a loop sound.
    struct Case {
        PowerType type;
        const char* name;
        es::Color color;
        const char* charge;
        const char* switchSound;
        const char* loop;
        bool staysInLevel;
    };
    const Case cases[] = {
        {PowerType::Fire, "Fire", {1, 0, 0, 1}, "FireCharge", "Fireball", "FlamethrowerLoop", false},
        {PowerType::Water, "Water", {0, 0, 1, 1}, "WaterCharge", "WaterOn", "Watercanon", false},
        {PowerType::Rock, "Rock", {0.588f, 0.294f, 0, 1}, nullptr, "ShootRock1", nullptr, true},
        {PowerType::Thunder,
         "Thunder",
         {1, 235.0f / 255, 4.0f / 255, 1},
         "ElectrikCharge",
         "ElectrikOn",
         "ElectricityZapLoop",
         false},
    };
    // Catches an element added to the table without a case here, which the loop below would not
    // notice.
    ASSERT_EQ(ELEMENTS.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementInfo* e = FindElement(c.type);
        ASSERT_NE(e, nullptr);
        // Compares addresses: FindElement must return the row inside ELEMENTS at ElementIndex, not
        // a copy of it.
        EXPECT_EQ(&ELEMENTS[static_cast<size_t>(ElementIndex(c.type))], e);
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(Str(e->name), c.name);
        EXPECT_EQ(Str(PowerTypeName(c.type)), c.name) << "the name is the skill level's key";
        EXPECT_EQ(e->color, c.color);
        EXPECT_EQ(Str(e->chargeSound), Str(c.charge));
        EXPECT_EQ(Str(e->switchSound), Str(c.switchSound));
        EXPECT_EQ(Str(e->loopSound), Str(c.loop));
        EXPECT_EQ(e->sourcesStayInLevel, c.staysInLevel);
    }
}

// None and All are valid enum values but have no row, while 9 and -1 are outside the enum. Callers
// have to test for null or -1 before use, because -1 cast to size_t would index far past the
// table.
TEST(ElementTable, NoneAllAndStrayValuesAreNotElements) {
    for (PowerType t :
         {PowerType::None, PowerType::All, static_cast<PowerType>(9), static_cast<PowerType>(-1)}) {
        EXPECT_EQ(FindElement(t), nullptr) << static_cast<int>(t);
        EXPECT_EQ(ElementIndex(t), -1) << static_cast<int>(t);
    }
    EXPECT_EQ(Str(PowerTypeName(PowerType::None)), "None");
    EXPECT_EQ(Str(PowerTypeName(PowerType::All)), "All");
    EXPECT_EQ(Str(PowerTypeName(static_cast<PowerType>(9))), "");
}

TEST(ElementTable, ContentNamesFollowTheValues) {
    const auto* names = es::EnumNames<PowerType>::Get();
    ASSERT_NE(names, nullptr);
    const std::vector<std::string> expected{"Fire", "Water", "Rock", "Thunder", "None", "All"};
    // Stops the test on a size mismatch, so the loop below cannot read past the end of names.
    ASSERT_EQ(names->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Str((*names)[i]), expected[i]) << i;
}

// Both orders come from the table's turn columns.
TEST(ElementTable, FixedOrdersOfTheAllElementsEffectsAndTheLoopPauses) {
    EXPECT_EQ(ALL_ELEMENTS_FX_ORDER,
              (std::array{PowerType::Fire, PowerType::Rock, PowerType::Thunder, PowerType::Water}));
    // Rock is absent because it has no loop sound to pause.
    EXPECT_EQ(LOOP_PAUSE_ORDER, (std::array{PowerType::Water, PowerType::Thunder, PowerType::Fire}));
}

} // namespace
