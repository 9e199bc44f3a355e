/*
 * Truncates to whole seconds, then splits by 60 with no hour part: 3725.9 gives "62:05".
 */
#include "game/frame/OvFloatExtensions.h"

#include <cstdio>

namespace Orvel {

std::string OvFloatExtensions::ToStringTime(float seconds) {
    long long s = static_cast<long long>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    return text;
}

} // namespace Orvel
