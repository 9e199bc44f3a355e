/*
 * Tests a number against a range and builds the text of the error when it fails. The test comes
 * first, so an accepted value costs no string and no object path.
 */
#include "engine/core/ValueCheck.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace es {
namespace {
std::string Readable(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
} // namespace

bool AcceptValue(const Component& owner, const char* property, double value, double min, double max,
                 double kept) {
    if (std::isfinite(value) && value >= min && value <= max) return true;
    std::string where = owner.gameObject() ? owner.gameObject()->Path() : std::string("an object");
    // An infinite max gives a one-sided text: min 0 reads "at least 0", while 0 and 100 read "0 to
    // 100".
    std::string range =
        std::isinf(max) ? "at least " + Readable(min) : Readable(min) + " to " + Readable(max);
    Log::Error(owner.Type().name + "." + property + " on '" + where + "' refused " + Readable(value) +
               " (it must be " + range + "); it keeps " + Readable(kept));
    return false;
}

} // namespace es
