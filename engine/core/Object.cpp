#include "engine/core/Object.h"

#include <vector>

namespace es {
namespace {
struct Slots {
    std::vector<uint32_t> generation; // odd while live
    std::vector<uint32_t> freeList;
};
// Never destroyed: objects held by caches of static lifetime (loaded templates) unregister at exit.
Slots& S() {
    static Slots* s = new Slots;
    return *s;
}
} // namespace

Object::Object() {
    Slots& s = S();
    if (!s.freeList.empty()) {
        _slot = s.freeList.back();
        s.freeList.pop_back();
    } else {
        _slot = static_cast<uint32_t>(s.generation.size());
        s.generation.push_back(0);
    }
    _generation = ++s.generation[_slot]; // becomes odd: live
}

Object::~Object() {
    Slots& s = S();
    ++s.generation[_slot]; // even: dead
    s.freeList.push_back(_slot);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const Slots& s = S();
    return slot < s.generation.size() && s.generation[slot] == generation;
}

} // namespace es
