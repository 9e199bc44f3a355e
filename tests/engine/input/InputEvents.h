// Raw platform events for the input tests, as the window would send them.
#pragma once

#include "engine/platform/App.h"

namespace es::test {

inline RawInputEvent Pointer(RawInputEvent::Kind kind, int id, float x, float y) {
    RawInputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

inline RawInputEvent Key(RawInputEvent::Kind kind, const char* name) {
    RawInputEvent e;
    e.kind = kind;
    e.key = name;
    return e;
}

} // namespace es::test
