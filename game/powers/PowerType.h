// The four elements a character fights with, plus None (no element: the player's character at the
// start and once its last stored power is spent) and All (every element at once, the all-elements
// bonus; it matches every power source). The name of each of the first four is also the key of
// that element's saved skill level.
#pragma once

#include <cstdint>
#include <vector>

namespace es {
template <class E> struct EnumNames;
}

namespace Orvel {

enum class PowerType : int32_t { Fire = 0, Water = 1, Rock = 2, Thunder = 3, None = 4, All = 5 };

// "Fire", "Water", "Rock", "Thunder", "None", "All"; "" for a value outside the enumeration.
const char* PowerTypeName(PowerType type);

} // namespace Orvel

// Content writes elements by name ("Fire").
template <> struct es::EnumNames<Orvel::PowerType> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names{"Fire", "Water", "Rock", "Thunder", "None", "All"};
        return &names;
    }
};
