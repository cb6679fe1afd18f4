// The walk down a canvas each frame works a rectangle out anew only when one
// of its inputs changed, and what it keeps is what laying everything out anew gives.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::test {
namespace {

bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// A panel with two boxes (one with a stretched fill), a column placed by its
/// group and a label sized by its text.
class Relayout : public UiTest {
public:
    Relayout() {
        Canvas& canvas = MakeCanvas();
        Add(Make("Panel", canvas, {600, 400}));
        Add(Make("BoxA", At("Panel"), {200, 100}, {-150, 0}));
        Add(Make("Fill", At("BoxA"), {0, 0}, {}, {0, 0}, {1, 1}));
        Add(Make("Dot", At("Fill"), {10, 10}));
        Add(Make("Tag", At("BoxA"), {50, 20}, {0, 30}));
        Add(Make("BoxB", At("Panel"), {160, 100}, {150, 0}));
        Add(Make("Icon", At("BoxB"), {40, 40}));
        Add(Make("Label", At("BoxB"), {10, 30}, {0, -30}));
        auto* text = At("Label").gameObject().AddComponent<Text>();
        text->text = "go";
        At("Label").gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
        Add(Make("Underline", At("Label"), {0, 2}, {}, {0, 0}, {1, 0}));
        Add(Make("Column", At("Panel"), {150, 300}, {0, -50}));
        At("Column").gameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        for (const char* row : {"Row1", "Row2"}) {
            Add(Make(row, At("Column"), {150, 30}));
            At(row).gameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
        }
        for (int i = 0; i < 2; ++i) Frame();
    }

    void Add(RectTransform& rt) { nodes.push_back(&rt); }
    World& TheWorld() { return world; }
    RectTransform& At(const std::string& name) {
        for (RectTransform* rt : nodes) {
            if (rt->gameObject().Name() == name) return *rt;
        }
        ADD_FAILURE() << "no " << name;
        return *nodes.front();
    }

    /// The rectangles a frame worked out anew.
    std::set<std::string> LaidByAFrame() {
        const std::uint64_t from = RectTransform::NextLaidSerial();
        Frame();
        std::set<std::string> laid;
        for (RectTransform* rt : nodes) {
            if (rt->LaidSerial() >= from) laid.insert(rt->gameObject().Name());
        }
        return laid;
    }

    /// Every rectangle and local position as kept equals, bit for bit, what laying everything out anew gives.
    void ExpectSameAsAFreshLayout(const std::string& what) {
        std::vector<Rect> rects;
        std::vector<Vector3> positions;
        for (RectTransform* rt : nodes) {
            rects.push_back(rt->rect());
            positions.push_back(rt->transform().LocalPosition());
        }
        const std::uint64_t from = RectTransform::NextLaidSerial();
        RectTransform::ForgetLayouts();
        UiSystem::Of(world).RebuildAll();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const std::string name = nodes[i]->gameObject().Name();
            if (!nodes[i]->gameObject().ActiveInHierarchy()) continue;
            EXPECT_TRUE(SameBits(rects[i], nodes[i]->rect())) << what << ": " << name;
            EXPECT_TRUE(SameBits(positions[i], nodes[i]->transform().LocalPosition())) << what << ": " << name;
            const bool hasController = name == "Label" || name == "Column";  // run in full every frame
            if (!hasController) {
                EXPECT_GE(nodes[i]->LaidSerial(), from) << what << ": laid anew " << name;
            }
        }
    }

    std::vector<RectTransform*> nodes;
};

TEST_F(Relayout, EachInputChangedLaysTheRectanglesItMovesAndOnlyThose) {
    struct Case {
        const char* what;
        std::function<void(Relayout&)> before;  // done a frame earlier, unchecked
        std::function<void(Relayout&)> change;
        std::set<std::string> laid;
    };
    const auto none = [](Relayout&) {};
    const Case cases[] = {
        {"nothing changed", none, none, {}},
        // A move leaves the rectangle's own size: what hangs from it stays put in it.
        {"a box moved", none, [](Relayout& t) { t.At("BoxA").anchoredPosition.x += 7; }, {"BoxA"}},
        // The fill stretches with its box, so the dot in it follows.
        {"a box resized", none, [](Relayout& t) { t.At("BoxA").sizeDelta.x += 20; }, {"BoxA", "Fill", "Dot", "Tag"}},
        // The rectangle shifts about its pivot; the fill keeps its size, so the dot keeps its place in it.
        {"a pivot",
         none,
         [](Relayout& t) {
             t.At("BoxA").pivot = {0, 0};
         },
         {"BoxA", "Fill", "Tag"}},
        // About a corner the rectangle keeps its origin: only its size tells the children.
        {"a box resized about its corner",
         none,
         [](Relayout& t) { t.At("BoxA").sizeDelta.y += 10; },
         {"BoxA", "Fill", "Dot", "Tag"}},
        {"anchors",
         none,
         [](Relayout& t) {
             t.At("Tag").SetAnchors({0, 0}, {0, 0});
         },
         {"Tag"}},
        // The canvas fills the screen; the panel has a size of its own.
        {"the screen", none, [](Relayout&) { UiScreen::SetSize(1024, 768); }, {"Panel"}},
        {"a size the group reads",
         none,
         [](Relayout& t) { t.At("Row1").gameObject().GetComponent<LayoutElement>()->preferredHeight = 50; },
         {"Row1", "Row2"}},
        {"a text the fitter reads",
         none,
         [](Relayout& t) { t.At("Label").gameObject().GetComponent<Text>()->text = "go go go"; },
         {"Underline"}},
        {"sibling order in a group",
         none,
         [](Relayout& t) { t.At("Row2").transform().SetSiblingIndex(0); },
         {"Row1", "Row2"}},
        {"a new parent",
         none,
         [](Relayout& t) { t.At("Tag").transform().SetParent(&t.At("BoxB").transform(), false); },
         {"Tag"}},
        // Laid out again when it comes back, not while it is away.
        {"moved while inactive",
         [](Relayout& t) {
             t.At("BoxB").gameObject().SetActive(false);
             t.At("Icon").anchoredPosition.y = 12;
         },
         [](Relayout& t) { t.At("BoxB").gameObject().SetActive(true); },
         {"Icon"}},
        // Nothing to work out: the transform is put back where its rectangle says.
        {"a transform moved by hand",
         none,
         [](Relayout& t) {
             t.At("Tag").transform().SetLocalPosition({1, 2, 0});
         },
         {}},
        {"a component gone",
         none,
         [](Relayout& t) { t.TheWorld().DestroyImmediate(t.At("Row2").gameObject().GetComponent<LayoutElement>()); },
         {"Row1", "Row2"}},
    };
    for (const Case& c : cases) {
        c.before(*this);
        Frame();
        std::vector<std::uint64_t> versions;
        for (RectTransform* rt : nodes) versions.push_back(rt->transform().Version());
        c.change(*this);
        EXPECT_EQ(LaidByAFrame(), c.laid) << c.what;
        if (c.laid.empty() && std::string(c.what) == "nothing changed") {
            for (std::size_t i = 0; i < nodes.size(); ++i)
                EXPECT_EQ(nodes[i]->transform().Version(), versions[i])
                    << "nothing moved: " << nodes[i]->gameObject().Name();
        }
        ExpectSameAsAFreshLayout(c.what);
        EXPECT_EQ(LaidByAFrame(), std::set<std::string>{}) << c.what << ": the frame after lays nothing";
    }
}

// Without draw data (a run without a window) the walk is the same.
TEST_F(Relayout, WithoutDrawDataTheSameRectanglesAreLaid) {
    UiSystem::Of(world).SetBuildsDrawData(false);
    EXPECT_EQ(LaidByAFrame(), std::set<std::string>{});
    At("BoxA").sizeDelta.y += 10;
    EXPECT_EQ(LaidByAFrame(), (std::set<std::string>{"BoxA", "Fill", "Dot", "Tag"}));
    ExpectSameAsAFreshLayout("without draw data");
}

}  // namespace
}  // namespace engine::test
