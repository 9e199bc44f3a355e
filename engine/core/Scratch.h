// Scratch<T>: a working list for one call, borrowed from a spare vector kept per thread and per
// element type and handed back when it goes out of scope. A list rebuilt on every use (the renderers
// of a figure, the systems of a particle tree) thereby allocates only when it outgrows the largest
// it has been (or than Reserve made it). A Scratch made while another of its type is alive gets a
// vector of its own.
//
//   es::Scratch<MeshRenderer*> renderers;
//   GetComponentsInChildren(renderers);   // passes as std::vector<MeshRenderer*>&
//   for (MeshRenderer* r : renderers) ...
#pragma once

#include <utility>
#include <vector>

namespace es {

template <class T> class Scratch {
public:
    Scratch() : _v(std::move(Spare())) { _v.clear(); }
    ~Scratch() {
        _v.clear(); // the elements go now; only the room is kept
        if (_v.capacity() >= Spare().capacity()) Spare() = std::move(_v);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Gives the kept vector room for `n` elements now (as a user is made), so that the lists of its
    // first uses in play allocate nothing.
    static void Reserve(size_t n) {
        if (Spare().capacity() < n) Spare().reserve(n);
    }

    operator std::vector<T>&() { return _v; }
    std::vector<T>& operator*() { return _v; }
    std::vector<T>* operator->() { return &_v; }
    auto begin() { return _v.begin(); }
    auto end() { return _v.end(); }

private:
    static std::vector<T>& Spare() {
        static thread_local std::vector<T> spare;
        return spare;
    }
    std::vector<T> _v;
};

} // namespace es
