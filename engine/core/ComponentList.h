// ComponentList<T>: the components that a world service runs, each once, in the order they joined
// (components join on enable and leave on disable or destruction). A walk (ForEach) visits the
// entries present when it began; one that leaves during a walk is skipped from then on, and one
// that joins during a walk is first visited by the next walk. Walks may nest.
//
//   ComponentList<Animator> _animators;
//   void Add(Animator* a) { _animators.Add(a); }          // from OnEnable
//   void Remove(Animator* a) { _animators.Remove(a); }    // from OnDisable / OnDestroy
//   _animators.ForEach([&](Animator& a) { a.Advance(dt); });
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace es {

template <class T> class ComponentList {
public:
    // Adds `c` at the end unless it is already in; false when it was.
    bool Add(T* c) {
        if (!c || Contains(c)) return false;
        _items.push_back(c);
        return true;
    }
    // Takes `c` out; nothing when it is not in. During a walk its place is emptied and closed when
    // the outermost walk ends.
    void Remove(T* c) {
        auto it = std::find(_items.begin(), _items.end(), c);
        if (it == _items.end()) return;
        if (_walking > 0) {
            *it = nullptr;
            _holes = true;
        } else {
            _items.erase(it);
        }
    }
    bool Contains(const T* c) const {
        return c && std::find(_items.begin(), _items.end(), c) != _items.end();
    }
    int Count() const {
        return static_cast<int>(std::count_if(_items.begin(), _items.end(), [](const T* c) { return c; }));
    }
    bool Empty() const { return Count() == 0; }

    // Calls fn(T&) for each entry present now, in order.
    template <class F> void ForEach(F&& fn) {
        ++_walking;
        const size_t count = _items.size();
        for (size_t i = 0; i < count; ++i)
            if (T* c = _items[i]) fn(*c);
        if (--_walking == 0 && _holes) {
            std::erase(_items, nullptr);
            _holes = false;
        }
    }
    // Calls fn(const T&) for each entry, in order; fn must not add or remove entries.
    template <class F> void ForEach(F&& fn) const {
        for (const T* c : _items)
            if (c) fn(*c);
    }

    // The entries in order; outside a walk it holds no empty places.
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
    int _walking = 0;
    bool _holes = false;
};

} // namespace es
