#include <gtest/gtest.h>
#include <vector>

#include "engine/scene/ComponentList.h"

namespace engine::test {
namespace {

struct Member {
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
    EXPECT_EQ(c.place, 1);

    list.Add(b, b.place);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&a, &c, &b}));
    list.Remove(a, a.place);
    EXPECT_EQ(Live(list), (std::vector<Member*>{&c, &b}));
    EXPECT_EQ(b.place, 1);
    EXPECT_EQ(a.place, -1);
}

TEST(ComponentList, ALeaveWhileReadingLeavesANullInPlace) {
    ComponentList<Member> list;
    Member a, b, c;
    for (Member* m : {&a, &b, &c}) list.Add(*m, m->place);
    const std::vector<Member*>& items = list.Items();
    list.Remove(b, b.place);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], &a);
    EXPECT_EQ(items[1], nullptr);
    EXPECT_EQ(items[2], &c);
}

}  // namespace
}  // namespace engine::test
