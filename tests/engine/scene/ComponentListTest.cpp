/*
 * Checks a list that keeps its members in joining order while they leave and rejoin. The list
 * records a member's index in the member's own place field, and a leave puts a null there instead
 * of shifting the rest. Calling Items() closes such holes and renumbers the places, so when a test
 * reads the list is part of what it checks.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/scene/ComponentList.h"

namespace engine::test {
namespace {

struct Member {
    // Written by the list through the reference given to Add and Remove; -1 means not in the list.
    int place = -1;
};

std::vector<Member*> Live(ComponentList<Member>& list) {
    std::vector<Member*> out;
    for (Member* m : list.Items())
        if (m) out.push_back(m);
    return out;
}

TEST(ComponentList, KeepsJoiningOrderThroughLeavesAndRejoins) {
    ComponentList<Member> list;
    Member a, b, c, d;
    for (Member* m : {&a, &b, &c, &d}) list.Add(*m, m->place);
    list.Add(b, b.place);  // joining twice changes nothing
    EXPECT_EQ(list.Count(), 4u);

    list.Remove(b, b.place);
    list.Remove(b, b.place);  // nor does leaving twice
    list.Remove(d, d.place);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&a, &c}));
    EXPECT_EQ(list.Items().size(), 2u) << "reading closes the holes";
    // Closing the hole left by the second member moved this one from index 2 to 1, and its place
    // followed.
    EXPECT_EQ(c.place, 1);

    list.Add(b, b.place);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&a, &c, &b}));
    list.Remove(a, a.place);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&c, &b}));
    EXPECT_EQ(b.place, 1);
    EXPECT_EQ(a.place, -1);
}

TEST(ComponentList, AListNobodyReadsRejoinsIntoItsHolesRatherThanGrowing) {
    ComponentList<Member> list;
    list.Reserve(4);
    Member a, b, c, d;
    for (Member* m : {&a, &b, &c, &d}) list.Add(*m, m->place);
    // Nothing calls Items() in this loop, so the list itself must reuse the holes. If each rejoin
    // took a new slot, 4 joins and 101 rejoins would need 105.
    for (int i = 0; i < 100; ++i) {  // a flame shown and hidden, never drawn
        list.Remove(b, b.place);
        list.Add(b, b.place);
    }
    list.Remove(a, a.place);
    list.Add(a, a.place);
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&c, &d, &b, &a}));
    EXPECT_EQ(list.Items().capacity(), 4u);
    EXPECT_EQ(b.place, 2);
    EXPECT_EQ(a.place, 3);
}

TEST(ComponentList, KeepsRoomForEveryMemberMadeUntilItIsFreed) {
    ComponentList<Member> list;
    std::vector<Member> made(40);
    // Expect keeps room for a member that may join later, and Forget gives it back. At most 40 are
    // expected at once here, even after the last Expect.
    for (std::size_t i = 0; i < made.size(); ++i) list.Expect();
    const std::size_t room = list.Items().capacity();
    EXPECT_GE(room, made.size());
    for (Member& m : made) list.Add(m, m.place);
    EXPECT_EQ(list.Items().capacity(), room) << "joining took the room kept";
    for (Member& m : made) {
        list.Remove(m, m.place);
        list.Forget();
    }
    list.Expect();  // the freed ones' room serves the next made
    EXPECT_EQ(list.Items().capacity(), room);
}

TEST(ComponentList, ALeaveWhileReadingLeavesANullInPlace) {
    ComponentList<Member> list;
    Member a, b, c;
    for (Member* m : {&a, &b, &c}) list.Add(*m, m->place);
    // Held across the leave on purpose: a second call to Items() would close the hole and leave
    // two entries.
    const std::vector<Member*>& items = list.Items();
    list.Remove(b, b.place);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], &a);
    EXPECT_EQ(items[1], nullptr);
    EXPECT_EQ(items[2], &c);
}

}  // namespace
}  // namespace engine::test
