// Float formatting helpers.
#pragma once

#include <string>

namespace Orvel {

class OvFloatExtensions {
public:
    // Whole seconds as "mm:ss" (fractions cut off): 125.7 -> "02:05", 59.9 -> "00:59".
    static std::string ToStringTime(float seconds);
};

} // namespace Orvel
