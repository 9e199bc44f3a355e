/*
 * Turns element values into names, reading them from ELEMENTS so that a new row needs no change
 * here.
 */
#include "game/frame/PowerType.h"

#include <algorithm>

namespace Orvel {

const char* PowerTypeName(PowerType type) {
    if (const ElementInfo* e = FindElement(type)) return e->name;
    if (type == PowerType::None) return "None";
    if (type == PowerType::All) return "All";
    return "";
}

} // namespace Orvel

const std::vector<const char*>* es::EnumNames<Orvel::PowerType>::Get() {
    // Content names are looked up by position: entry i is the name of value i.
    static const std::vector<const char*> names = [] {
        // None and All have no row in ELEMENTS, so they are counted separately: last is now 5 and
        // the list gets six entries. An unused number in between would get "", keeping later names
        // in position.
        int32_t last = std::max(static_cast<int32_t>(Orvel::PowerType::None),
                                static_cast<int32_t>(Orvel::PowerType::All));
        for (const Orvel::ElementInfo& e : Orvel::ELEMENTS)
            last = std::max(last, static_cast<int32_t>(e.type));
        std::vector<const char*> list;
        for (int32_t i = 0; i <= last; ++i)
            list.push_back(Orvel::PowerTypeName(static_cast<Orvel::PowerType>(i)));
        return list;
    }();
    return &names;
}
