/*
 * Checks that handles and event listeners notice when the object they depend on is destroyed. Both
 * tests call Destroy and then step the world before looking at the result.
 */
#include "engine/core/Event.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace es;

// A handle is read through Get(), -> or *, or tested for emptiness; it never passes for a raw pointer.
static_assert(!std::is_convertible_v<Ref<Transform>, Transform*>);
// The conversion to bool is explicit: `if (ref)` compiles, but a Ref passed where a bool is
// expected does not.
static_assert(std::is_constructible_v<bool, Ref<Transform>> && !std::is_convertible_v<Ref<Transform>, bool>);

TEST(Ref, ReadsEmptyAfterDestructionAndThrowsOnUse) {
    TestWorld tw;
    auto* go = tw.Create("x");
    Ref<Transform> t(go->transform());
    EXPECT_TRUE(t);
    Destroy(go);
    tw.Step();
    EXPECT_FALSE(t);
    EXPECT_THROW((void)t->position(), NullReferenceError);
}

TEST(Event, SkipsDestroyedOwnersAndToleratesChangesWhileRaised) {
    TestWorld tw;
    Event<int> e;
    std::vector<std::string> got;
    auto* owner = tw.Create("owner");
    e.AddListener(owner, [&](int v) { got.push_back("owned" + std::to_string(v)); });
    // Declared ahead of the listener that captures it by reference, because the id exists only
    // once the later AddListener returns.
    ListenerId second = 0;
    e.AddListener([&](int v) {
        got.push_back("first" + std::to_string(v));
        e.RemoveListener(second);
        e.AddListener([&](int w) { got.push_back("late" + std::to_string(w)); });
    });
    second = e.AddListener([&](int v) { got.push_back("second" + std::to_string(v)); });
    e.Invoke(1);
    // Removing a listener during a raise works at once, so "second1" is missing, while one added
    // during it waits for the next Invoke.
    EXPECT_EQ(got, (std::vector<std::string>{"owned1", "first1"}));
    got.clear();
    Destroy(owner);
    tw.Step();
    e.Invoke(2);
    EXPECT_EQ(got[0], "first2");
    EXPECT_EQ(got[1], "late2");
}
