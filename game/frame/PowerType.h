// The elements a character fights with, and the one table of what sets them apart.
//
// PowerType holds the four elements plus None (no element: the player's character at the start and
// once its last stored power is spent) and All (every element at once, the all-elements bonus; it
// matches every power source). ELEMENTS has one row per element: its name (also the key of the
// element's saved skill level), colour and sounds. Code asks the table instead of switching on the
// element, so a new element is one enumerator, one row here, and its content.
//
//   const ElementInfo* e = FindElement(source->powerType);  // nullptr for None and All
//   if (e && e->chargeSound) sound.PlayEffect(e->chargeSound, 0.5f, "", 0.03f);
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace es {
template <class E> struct EnumNames;
}

namespace Orvel {

// Saved and written in content by name; the numbers are fixed too (None is 4, All is 5).
enum class PowerType : int32_t { Fire = 0, Water = 1, Rock = 2, Thunder = 3, None = 4, All = 5 };

struct ElementInfo {
    PowerType type;
    const char* name; // also the key of the element's skill level in the saved data
    es::Color color;  // body colour of the player's character, colour of the finale's waves (RGBA 0..1)
    // Played at volume 0.5 with a heavy haptic when one of its sources reloads; nullptr: a silent
    // reload without haptics.
    const char* chargeSound;
    // Played at volume 1 right after "SmashFloor" when the player's character takes the element.
    const char* switchSound;
    // The looping sound of its continuous powers, paused when a level is won or lost; nullptr: none.
    const char* loopSound;
    // Its sources under a map's power-source container stay active when the level starts (the
    // boulders lying in the level); the others wait there hidden until a button hands them out.
    bool sourcesStayInLevel;
};

// clang-format off
inline constexpr std::array<ElementInfo, 4> ELEMENTS{{
    //  type               name       colour (RGBA)                                 charge sound      switch sound  loop sound            stays
    {PowerType::Fire,    "Fire",    {1.0f,   0.0f,            0.0f,          1.0f}, "FireCharge",     "Fireball",   "FlamethrowerLoop",   false},
    {PowerType::Water,   "Water",   {0.0f,   0.0f,            1.0f,          1.0f}, "WaterCharge",    "WaterOn",    "Watercanon",         false},
    {PowerType::Rock,    "Rock",    {0.588f, 0.294f,          0.0f,          1.0f}, nullptr,          "ShootRock1", nullptr,              true },
    {PowerType::Thunder, "Thunder", {1.0f,   235.0f / 255.0f, 4.0f / 255.0f, 1.0f}, "ElectrikCharge", "ElectrikOn", "ElectricityZapLoop", false},
}};
// clang-format on

// The order in which the all-elements switch plays the element effects on the figure.
inline constexpr std::array<PowerType, ELEMENTS.size()> ALL_ELEMENTS_FX_ORDER{
    PowerType::Fire, PowerType::Rock, PowerType::Thunder, PowerType::Water};
// The order in which the end of a level pauses the elements' loop sounds.
inline constexpr std::array LOOP_PAUSE_ORDER{PowerType::Water, PowerType::Thunder, PowerType::Fire};

// The row of `type`; nullptr for None, All and values outside the enumeration.
constexpr const ElementInfo* FindElement(PowerType type) {
    for (const ElementInfo& e : ELEMENTS)
        if (e.type == type) return &e;
    return nullptr;
}

// The row of an element, for constants; a type that is not in the table does not compile.
consteval const ElementInfo& ElementOf(PowerType type) {
    for (const ElementInfo& e : ELEMENTS)
        if (e.type == type) return e;
    throw "ElementOf: not an element";
}

namespace detail {
// Each row is a distinct element (not None or All); each order list names every element it should
// (all of them, or those with a loop sound) exactly once.
consteval bool ElementTableIsConsistent() {
    auto count = [](const auto& list, PowerType type) {
        int n = 0;
        for (PowerType t : list)
            n += t == type;
        return n;
    };
    size_t loops = 0;
    for (size_t i = 0; i < ELEMENTS.size(); ++i) {
        const ElementInfo& e = ELEMENTS[i];
        if (e.type == PowerType::None || e.type == PowerType::All || !e.name || !e.switchSound) return false;
        for (size_t j = 0; j < i; ++j)
            if (ELEMENTS[j].type == e.type) return false;
        if (count(ALL_ELEMENTS_FX_ORDER, e.type) != 1) return false;
        if (count(LOOP_PAUSE_ORDER, e.type) != (e.loopSound ? 1 : 0)) return false;
        loops += e.loopSound ? 1 : 0;
    }
    return loops == LOOP_PAUSE_ORDER.size();
}
} // namespace detail
static_assert(detail::ElementTableIsConsistent(), "ELEMENTS and its order lists disagree");

// The element's name, "None" or "All"; "" for a value outside the enumeration.
const char* PowerTypeName(PowerType type);

} // namespace Orvel

// Content writes elements by name ("Fire").
template <> struct es::EnumNames<Orvel::PowerType> { static const std::vector<const char*>* Get(); };
