/*
 * Tests a list of component pointers that may be changed while it is being walked. Entries keep
 * the order in which they joined, and an entry removed during a walk leaves an empty place that is
 * closed when the outermost walk ends. Comparing Items().size() with the names visited shows
 * whether such places are still there.
 */
#include "engine/core/ComponentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Item {
    std::string name;
};

std::vector<std::string> Walk(es::ComponentList<Item>& list) {
    std::vector<std::string> seen;
    list.ForEach([&](Item& i) { seen.push_back(i.name); });
    return seen;
}

} // namespace

TEST(ComponentList, KeepsJoinOrderOnceEach) {
    Item a{"a"}, b{"b"}, c{"c"};
    es::ComponentList<Item> list;
    EXPECT_TRUE(list.Add(&a));
    EXPECT_TRUE(list.Add(&b));
    EXPECT_FALSE(list.Add(&a)) << "already in";
    EXPECT_FALSE(list.Add(nullptr));
    list.Add(&c);
    list.Remove(&b);
    list.Remove(&b); // not in any more: nothing
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items().size(), 2u) << "removed outside a walk: no empty place left";
    list.Add(&b);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "c", "b"})) << "joins again at the end";
}

// Changes made by the visited components themselves, as enable/disable notices do.
TEST(ComponentList, ChangesDuringAWalk) {
    struct Case {
        const char* what;
        // Gets the list, the item being visited and the start of the item array, so a case can
        // reach the other entries by index.
        void (*change)(es::ComponentList<Item>& list, Item& at, Item* items);
        // The names seen by the walk in which the change happens, and by the walk after it.
        std::vector<std::string> during, after;
    };
    const Case cases[] = {
        {"a later entry leaves",
         [](auto& l, Item& at, Item* it) {
             // it[2] is "c", which the walk has not reached yet, so it must be skipped at once.
             if (at.name == "a") l.Remove(&it[2]);
         },
         {"a", "b"},
         {"a", "b"}},
        {"the visited entry leaves",
         [](auto& l, Item& at, Item*) {
             if (at.name == "b") l.Remove(&at);
         },
         {"a", "b", "c"},
         {"a", "c"}},
        {"an earlier entry leaves",
         [](auto& l, Item& at, Item* it) {
             // "a" was visited before it left, so it is still in the first list and missing from
             // the second.
             if (at.name == "c") l.Remove(&it[0]);
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"an entry joins: visited next walk",
         [](auto& l, Item& at, Item* it) {
             // it[3] is "d", the one item not added at the start.
             if (at.name == "a") l.Add(&it[3]);
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"a nested walk leaves the places to the outer one",
         [](auto& l, Item& at, Item* it) {
             // Limits the removal and the nested walk to the first visit.
             if (at.name != "a") return;
             l.Remove(&it[1]);
             l.ForEach([](Item&) {});
             // Two entries are left, but three places: closing the gap here would move "c" under
             // the outer walk's position.
             EXPECT_EQ(l.Items().size(), 3u) << "closed only when the outermost walk ends";
         },
         {"a", "c"},
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        Item items[] = {{"a"}, {"b"}, {"c"}, {"d"}};
        es::ComponentList<Item> list;
        // The fourth item stays out, for the case that adds one.
        for (int i = 0; i < 3; ++i)
            list.Add(&items[i]);
        std::vector<std::string> seen;
        list.ForEach([&](Item& i) {
            seen.push_back(i.name);
            c.change(list, i, items);
        });
        EXPECT_EQ(seen, c.during) << c.what;
        EXPECT_EQ(Walk(list), c.after) << c.what;
        EXPECT_EQ(list.Items().size(), c.after.size()) << c.what;
    }
}
