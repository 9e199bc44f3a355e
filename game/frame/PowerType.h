// The elements a character fights with, and the one table of what sets them apart.
//
// PowerType holds the four elements plus None (no element: the player's character at the start and
// once its last stored power is spent) and All (every element at once, the all-elements bonus; it
// matches every power source). ELEMENTS has one row per element: its name (also the key of the
// element's saved skill level), colour, sounds and its turns in the fixed element orders, from which
// those orders are derived. Code asks the table instead of switching on the element, so a new
// element is its enumerator and its row here, and its content.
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
    // Its place (from 0) when the all-elements switch plays the element effects on the figure.
    int fxTurn;
    // Its place (from 0) when the end of a level pauses the loop sounds; -1 exactly when it has none.
    int loopPauseTurn;
};

// clang-format off
inline constexpr std::array ELEMENTS = std::to_array<ElementInfo>({
    //  type               name       colour (RGBA)                                 charge sound      switch sound  loop sound            stays  fx  pause
    {PowerType::Fire,    "Fire",    {1.0f,   0.0f,            0.0f,          1.0f}, "FireCharge",     "Fireball",   "FlamethrowerLoop",   false, 0,  2},
    {PowerType::Water,   "Water",   {0.0f,   0.0f,            1.0f,          1.0f}, "WaterCharge",    "WaterOn",    "Watercanon",         false, 3,  0},
    {PowerType::Rock,    "Rock",    {0.588f, 0.294f,          0.0f,          1.0f}, nullptr,          "ShootRock1", nullptr,              true,  1, -1},
    {PowerType::Thunder, "Thunder", {1.0f,   235.0f / 255.0f, 4.0f / 255.0f, 1.0f}, "ElectrikCharge", "ElectrikOn", "ElectricityZapLoop", false, 2,  1},
});
// clang-format on

namespace detail {
consteval size_t LoopSoundCount() {
    size_t n = 0;
    for (const ElementInfo& e : ELEMENTS)
        n += e.loopSound ? 1 : 0;
    return n;
}
// The elements in the order of one of the table's turn columns; a turn from 0 to N - 1 that no row
// or two rows take does not compile.
template <size_t N> consteval std::array<PowerType, N> InTurnOrder(int ElementInfo::*turn) {
    std::array<PowerType, N> order{};
    for (size_t i = 0; i < N; ++i) {
        int rows = 0;
        for (const ElementInfo& e : ELEMENTS)
            if (e.*turn == static_cast<int>(i)) {
                order[i] = e.type;
                ++rows;
            }
        if (rows != 1) throw "ELEMENTS: each turn from 0 to N - 1 belongs to exactly one row";
    }
    return order;
}
} // namespace detail

// The order in which the all-elements switch plays the element effects on the figure (fxTurn).
inline constexpr std::array ALL_ELEMENTS_FX_ORDER =
    detail::InTurnOrder<ELEMENTS.size()>(&ElementInfo::fxTurn);
// The order in which the end of a level pauses the elements' loop sounds (loopPauseTurn).
inline constexpr std::array LOOP_PAUSE_ORDER =
    detail::InTurnOrder<detail::LoopSoundCount()>(&ElementInfo::loopPauseTurn);

// The row of `type`; nullptr for None, All and values outside the enumeration.
constexpr const ElementInfo* FindElement(PowerType type) {
    for (const ElementInfo& e : ELEMENTS)
        if (e.type == type) return &e;
    return nullptr;
}

// The position of `type`'s row in ELEMENTS (for per-element arrays of ELEMENTS.size()); -1 for None,
// All and values outside the enumeration.
constexpr int ElementIndex(PowerType type) {
    const ElementInfo* e = FindElement(type);
    return e ? static_cast<int>(e - ELEMENTS.data()) : -1;
}

// The row of an element, for constants; a type that is not in the table does not compile.
consteval const ElementInfo& ElementOf(PowerType type) {
    for (const ElementInfo& e : ELEMENTS)
        if (e.type == type) return e;
    throw "ElementOf: not an element";
}

namespace detail {
// Each row is a distinct element (not None or All) with a name and a switch sound, and takes a
// pause turn exactly when it has a loop sound (the turns themselves are checked by InTurnOrder).
consteval bool ElementTableIsConsistent() {
    for (size_t i = 0; i < ELEMENTS.size(); ++i) {
        const ElementInfo& e = ELEMENTS[i];
        if (e.type == PowerType::None || e.type == PowerType::All || !e.name || !e.switchSound) return false;
        for (size_t j = 0; j < i; ++j)
            if (ELEMENTS[j].type == e.type) return false;
        if ((e.loopPauseTurn >= 0) != (e.loopSound != nullptr)) return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::ElementTableIsConsistent(), "ELEMENTS: a row is not a distinct, complete element");

// The element's name, "None" or "All"; "" for a value outside the enumeration.
const char* PowerTypeName(PowerType type);

} // namespace Orvel

// Content writes elements by name ("Fire").
template <> struct es::EnumNames<Orvel::PowerType> { static const std::vector<const char*>* Get(); };
