// The endless road's chain of curves, decided by scripted draws: which draw
// makes a forced drop, a gap, a special part, which bounds an arc's angle is
// drawn in, and how pieces step along the chain.
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "modes/ScriptedDraws.h"
#include "modes/endless/EndlessRoadPlanner.h"

namespace {

using endlesstest::ScriptedDraws;
using engine::Vector3;
using Kind = ScriptedDraws::Kind;
using CurveType = EndlessRoadPlanner::CurveType;

// Stands in for the road behind the planner's hooks: it answers with fixed values that a test can
// set and records calls, so a test can tell which branch the planner took. The default of 4 planks
// is enough for a forced drop, while 3 is not.
struct FakeRoad final : EndlessRoadPlanner::Hooks {
    int planks = 4;
    bool cinematicDue = false;
    std::vector<float> addedTime;
    // One entry for each closed stretch, so the size counts the gaps and the entry shows where the
    // road broke off.
    std::vector<Vector3> closedAt;
    int specials = 0;
    int cinematics = 0;
    int wheelCalls = 0;
    bool wheelsForHugeJump = false;

    int OpenStretchPlanks() const override { return planks; }
    void AddTimeToOpenStretch(float seconds) override { addedTime.push_back(seconds); }
    void CloseStretch(const Vector3& end) override { closedAt.push_back(end); }
    void CheckSpecialsToBeRemoved() override {}
    bool TimeForCinematic(float) override { return cinematicDue; }
    // The returned offset carries the road on from where the piece is set: 30 further in x and no
    // change in height. The flag is an out parameter and is written on each call, so no earlier
    // value of the caller's lives on in it.
    Vector3 SpawnCinematicLevelPart(const Vector3&, bool& changingBiome) override {
        ++cinematics;
        changingBiome = false;
        return {30, 0, 0};
    }
    Vector3 SpawnSpecialRoadPart(const Vector3&) override {
        ++specials;
        return {40, 0, 0};
    }
    void RoadRestartedAt(float) override {}
    void PlaceFlameWheels(const Vector3&, const Vector3&, bool hugeJump) override {
        ++wheelCalls;
        wheelsForHugeJump = hugeJump;
    }
};

// The shared planner serves the tests that follow one chain from call to call. The tables of
// curves build their own draws, road and planner for each row instead, so that a leftover draw, a
// counter or the curve index of one row cannot reach the next.
class EndlessRoadPlannerTest : public ::testing::Test {
protected:
    /// The chain begun at the origin with a first line of 20, then in the state given.
    void Begin(float lastAngle, int curveIndex) {
        // The planner takes the first line's length from the script, so it has to be queued before
        // the call. The angle and index are overwritten only afterwards: they steer the next
        // curve, while the line already laid stays level from x 0 to 20.
        draws.Float(20);
        planner.Begin({0, 0, 0});
        planner.lastAngleInDegrees = lastAngle;
        planner.curveIndex = curveIndex;
    }
    bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) { return (a - b).Magnitude() < tolerance; }

    // Members are initialised in the order they are declared and the planner is built from the
    // other two, so it has to stay last.
    ScriptedDraws draws;
    FakeRoad road;
    EndlessRoadPlanner planner{draws, road};
};

// The rows fix the order of the checks as well as their outcome. An angle of exactly 10 or 90 is
// refused before any draw, but the row with 3 planks still uses up its draw, so the climb is
// tested first and too few planks do not save the draw. A draw of 0.5 still drops, 0.51 does not.
TEST_F(EndlessRoadPlannerTest, AForcedDropNeedsAClimbBetween10And90DegreesADrawAndFourPlanks) {
    struct Row {
        float angle;
        int planks;
        std::optional<float> dropDraw;  // none: the climb test already says no
        bool drops;
    } rows[] = {
        {10.0f, 4, std::nullopt, false},  {10.5f, 4, 0.5f, true},  {89.9f, 4, 0.0f, true},
        {90.0f, 4, std::nullopt, false},  {45.0f, 3, 0.0f, false}, {45.0f, 4, 0.51f, false},
        {-20.0f, 4, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "angle " << row.angle << ", planks " << row.planks);
        ScriptedDraws d;
        FakeRoad r;
        r.planks = row.planks;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.lastAngleInDegrees = row.angle;
        p.curveIndex = 2;  // after a line: an arc comes without a draw, and no gap yet
        // Read after the planner has begun, so this is the end of the first line, (20, 0, 0). With
        // a drop the arc then starts at (25, -10, 0), without one right here.
        const Vector3 before = p.lastCurveEndPosition;
        if (row.dropDraw) d.Value(*row.dropDraw);
        // The plunge angle is asked for only once the drop is decided, and before the arc's own
        // draws. At -60 it is steep enough to raise the lower bound of the arc's end angle.
        if (row.drops) d.Int(-60);
        d.Float(row.drops ? 10.0f : 0.0f).Float(25);  // the arc's end angle and radius
        p.CalculateNextCurve(false);
        // A draw still queued would mean that the planner skipped a decision the row expects, so
        // this checks which draws are made and not just what came of them.
        EXPECT_TRUE(d.Exhausted());
        EXPECT_EQ(p.dropHappened, row.drops);
        EXPECT_EQ(r.wheelCalls, row.drops ? 1 : 0);
        if (row.drops) {
            const auto drop = d.Last(Kind::Int);
            EXPECT_EQ(drop.a, -85);
            EXPECT_EQ(drop.b, -35) << "an integer draw never returns its upper end: -85 to -36";
            EXPECT_TRUE(Near(p.CurrentCurve().StartPosition, before + Vector3(5, -10, 0)));
            // Asserted, not just expected, because the next line reads the first entry, which an
            // empty list does not have.
            ASSERT_EQ(r.addedTime.size(), 1u);
            EXPECT_FLOAT_EQ(r.addedTime[0], 0.4f);
            // After a plunge steeper than 30 degrees the arc may not end lower than -1.
            EXPECT_EQ(d.Requests()[d.Requests().size() - 2].a, -1);
        } else {
            EXPECT_TRUE(Near(p.CurrentCurve().StartPosition, before));
            EXPECT_TRUE(r.addedTime.empty());
        }
    }
}

TEST_F(EndlessRoadPlannerTest, AGapMayComeAtTheSixthCurveOfAStretchAndMustAtTheEleventh) {
    struct Row {
        // With the new curve counted in, 4 becomes the fifth, where no draw is made; 5 becomes the
        // sixth, where 0.24 gives a gap and 0.25 does not; 10 becomes the eleventh, where even
        // 0.99 gives one. The draw is used up at the eleventh too, so it has to be scripted there.
        int curveIndex;  // before the call
        std::optional<float> gapDraw;
        bool gap;
    } rows[] = {
        {4, std::nullopt, false}, {5, 0.24f, true}, {5, 0.25f, false}, {9, 0.99f, false}, {10, 0.99f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "curveIndex " << row.curveIndex);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.curveIndex = row.curveIndex;
        if (row.gapDraw) d.Value(*row.gapDraw);
        if (row.gap) d.Int(0).Value(1.0f);  // no gap length, no special part
        d.Float(0).Float(25);
        p.CalculateNextCurve(false);
        EXPECT_TRUE(d.Exhausted());
        EXPECT_EQ(r.closedAt.size(), row.gap ? 1u : 0u);
        // The count goes back to 3 and not to 0, so the third curve after a gap is the first that
        // may bring another: the calls start from 3, 4 and then 5.
        EXPECT_EQ(p.curveIndex, row.gap ? 3 : row.curveIndex + 1);
    }
}

TEST_F(EndlessRoadPlannerTest, AGapIsFiveLongOnlyOnTheDrawOfTwoAndAlwaysFiveDown) {
    for (int lengthDraw : {0, 1, 2}) {
        SCOPED_TRACE(lengthDraw);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        // At this index the gap is certain, so the 0.9 drawn for it below, far above the starting
        // odds of 0.25, does not prevent it.
        p.curveIndex = 10;
        // Set by hand so that the check at the end can see the gap clear it; the road is level
        // here and no drop would set it.
        p.dropHappened = true;
        const Vector3 end = p.lastCurveEndPosition;
        d.Value(0.9f).Int(lengthDraw).Value(1.0f).Float(0).Float(25);
        p.CalculateNextCurve(false);
        ASSERT_EQ(r.closedAt.size(), 1u);
        EXPECT_TRUE(Near(r.closedAt[0], end)) << "the stretch ends where the road breaks off";
        const float length = lengthDraw == 2 ? 5.0f : 0.0f;
        // From the line's end at (20, 0, 0) the next curve starts at (25, -5, 0) for a draw of 2
        // and at (20, -5, 0) for 0 or 1.
        EXPECT_TRUE(Near(p.CurrentCurve().StartPosition, end + Vector3(length, -5, 0)));
        EXPECT_FALSE(p.dropHappened) << "a new stretch begins";
    }
}

// Both limits are strict: -30 and 20 keep the full range of -80 to 60, while -31 raises the lower
// bound to -1 and 21 cuts the upper one to 1.
TEST_F(EndlessRoadPlannerTest, AnArcEndsNoLowerThanMinus1AfterASteepDescentNorHigherThan1AfterAClimb) {
    struct Row {
        float angle;
        float lo, hi;
    } rows[] = {{-30, -80, 60}, {-31, -1, 60}, {20, -80, 60}, {21, -80, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.lastAngleInDegrees = row.angle;
        p.curveIndex = 2;
        if (row.angle > 10) d.Value(1.0f);  // a climb: no forced drop
        // Drawing the lower bound itself turns the road by at least 30 degrees in these rows, so
        // the smallest-turn rule does not alter the result and the arc ends exactly on the drawn
        // angle.
        d.Float(row.lo).Float(25);
        p.CalculateNextCurve(false);
        // The radius is the last request an arc makes, so the range of its end angle is found in
        // the one before.
        const auto angle = d.Requests()[d.Requests().size() - 2];
        EXPECT_EQ(angle.kind, Kind::Float);
        EXPECT_EQ(angle.a, row.lo);
        EXPECT_EQ(angle.b, row.hi);
        EXPECT_EQ(p.lastAngleInDegrees, row.lo);
    }
}

// A turn under one degree is widened to one in its own direction: from 5, a draw of 4.2 turns by
// -0.8 and ends at 4. A turn of exactly 0 counts as upward, so 0 drawn from 0 ends at 1.
TEST_F(EndlessRoadPlannerTest, AnArcTurnsAtLeastADegreeAndGoesOnInX) {
    struct Row {
        float angle;
        float drawn;
        float ends;
    } rows[] = {{0, 0, 1}, {0, 0.4f, 1}, {0, -0.4f, -1}, {5, 4.2f, 4}, {5, 6, 6}, {-10, -25, -25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "from " << row.angle << ", drawn " << row.drawn);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.lastAngleInDegrees = row.angle;
        p.curveIndex = 2;
        const Vector3 start = p.lastCurveEndPosition;
        d.Float(row.drawn).Float(25);
        p.CalculateNextCurve(false);
        EXPECT_TRUE(d.Exhausted());
        EXPECT_FLOAT_EQ(p.lastAngleInDegrees, row.ends);
        EXPECT_GT(p.lastCurveEndPosition.x, start.x + 0.3f) << "a degree on a radius of 25 goes on about 0.4";
    }
}

// The two refusals work differently. At 45 degrees no draw is made at all, while after a huge jump
// the draw is still used up and even a 0 places nothing. Otherwise 0.39 places a part and 0.4 does
// not.
TEST_F(EndlessRoadPlannerTest, NoSpecialPartAfterAHugeJumpOrOnARoadOf45DegreesOrMore) {
    struct Row {
        float angle;
        bool afterHugeJump;
        std::optional<float> specialDraw;  // none: no draw is made
        bool placed;
    } rows[] = {
        {44.9f, false, 0.39f, true}, {45.0f, false, std::nullopt, false}, {-44.9f, false, 0.0f, true},
        {0.0f, true, 0.0f, false},   {0.0f, false, 0.4f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "angle " << row.angle << (row.afterHugeJump ? ", after a huge jump" : ""));
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.lastAngleInDegrees = row.angle;
        p.curveIndex = 10;
        p.wasHugeJump = row.afterHugeJump;
        // Both 44.9 and 45 are climbs that ask for the drop draw first. Without this value the
        // gap's draw would be taken for it and the rest of the script would shift by one.
        if (row.angle > 10) d.Value(1.0f);  // no forced drop
        d.Value(0.9f).Int(0);               // the gap (certain), no length
        if (row.specialDraw) d.Value(*row.specialDraw);
        d.Float(0).Float(25);
        p.CalculateNextCurve(false);
        EXPECT_TRUE(d.Exhausted());
        EXPECT_EQ(r.specials, row.placed ? 1 : 0);
    }
}

TEST_F(EndlessRoadPlannerTest, ADueCinematicPieceOnASteepRoadFirstGetsAnArcTo5Degrees) {
    // The planner asks the road while it calculates a curve, so setting this after the planner was
    // built still takes effect.
    road.cinematicDue = true;
    Begin(-50, 10);
    draws.Value(0.9f).Int(0).Float(30);  // the gap; then only the radius: the end angle is 5
    planner.CalculateNextCurve(false);
    EXPECT_TRUE(draws.Exhausted());
    EXPECT_EQ(planner.CurrentCurveType(), CurveType::Circle);
    EXPECT_EQ(planner.lastAngleInDegrees, 5);
    EXPECT_EQ(road.cinematics, 0) << "the piece waits for a later gap";
    // At that gap, on the level road, it is placed and the road goes on behind it: from the piece's
    // end, which lies its offset past the last laid piece (short of the curve's end, lower on the climb).
    planner.curveIndex = 10;
    // Moving the last piece away from the curve's end makes the two possible starting points
    // differ by 3 in x and 0.5 in height, far more than the tolerance, so the check below can tell
    // which one the planner measures from.
    planner.lastRoadPiecePoint = planner.lastCurveEndPosition - Vector3(3, 0.5f, 0);
    const Vector3 last = planner.lastRoadPiecePoint;
    // After an arc the type is drawn (a line), then the gap and its length; a line of 10 follows the piece.
    draws.Value(0.9f).Value(0.9f).Int(0).Float(10);
    planner.CalculateNextCurve(false);
    EXPECT_TRUE(draws.Exhausted());
    EXPECT_EQ(road.cinematics, 1);
    EXPECT_EQ(planner.CurrentCurveType(), CurveType::Line);
    const Vector3 pieceEnd = last + Vector3(0, -5, 0) + Vector3(30, 0, 0);
    EXPECT_TRUE(Near(planner.CurrentCurve().StartPosition, pieceEnd));
    // The road came in at 5 degrees. Had the line kept that angle, its end would lie about 0.87
    // higher over a length of 10, and this check would fail.
    EXPECT_TRUE(Near(planner.CurrentCurve().EndPosition, pieceEnd + Vector3(10, 0, 0))) << "level after the piece";
    EXPECT_TRUE(planner.continuesAfterPiece);
}

// Both odds grow in a straight line and then stop. The collapse chance gains 0.8 over the first
// 2000, so 1000 gives 0.1 + 0.4 = 0.5; the gap odds gain 0.25 for each 2000 up to 4000, so 2001
// gives 0.5 + 0.000125.
TEST_F(EndlessRoadPlannerTest, TheOddsGrowWithTheDistanceFromZeroAndNeverFallBelowTheStart) {
    struct Row {
        std::optional<float> distance;
        float collapse, gap;
    } rows[] = {
        {std::nullopt, 0.1f, 0.25f}, {0, 0.1f, 0.25f},    {2000, 0.9f, 0.5f},   {2001, 0.9f, 0.500125f},
        {4000, 0.9f, 0.75f},         {4001, 0.9f, 0.75f}, {-3000, 0.1f, 0.25f}, {1000, 0.5f, 0.375f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance ? *row.distance : -1.0f);
        // One planner serves all the rows, so going from 4001 to -3000 also shows that the odds
        // follow the distance last set and do not hold on to their highest value.
        planner.SetDistance(row.distance);
        EXPECT_NEAR(planner.CollapseChance(), row.collapse, 1e-5f);
        EXPECT_NEAR(planner.GapOdds(), row.gap, 1e-5f);
    }
}

TEST_F(EndlessRoadPlannerTest, PiecesStepTwiceTheirLengthOnLinesAndALongLeftoverForcesAnotherLine) {
    Begin(0, 0);  // a first line of 20
    // From 10 below the start the first piece lies 8 along (a unit of 4, doubled on the line).
    EXPECT_TRUE(Near(planner.NextPosition(4), {8, 0, 0}));
    // This step ends 4 short of the line's end, so no new curve is needed and the script holds no
    // draw for one.
    EXPECT_TRUE(Near(planner.NextPosition(4), {16, 0, 0}));

    // What decides is the part of the doubled step that reaches past the line. A unit of 6 with
    // 2.2 remaining leaves 12 - 2.2 = 9.8 and an arc may follow; with 2.0 remaining it leaves 10
    // and a line is forced, as do 11 - 0.5 = 10.5 in the last row.
    struct Row {
        float unit;
        float remaining;
        CurveType next;
    } rows[] = {{6, 2.2f, CurveType::Circle}, {6, 2.0f, CurveType::Line}, {5.5f, 0.5f, CurveType::Line}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "unit " << row.unit << ", remaining " << row.remaining);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.curveIndex = 2;  // past the first two lines: after a line comes an arc, unless the leftover says no
        // The planner measures what remains of the line from the last piece's point, so moving
        // that point is enough to stand near the end without laying the pieces before it.
        p.lastRoadPiecePoint = {20 - row.remaining, 0, 0};
        if (row.next == CurveType::Circle) {
            d.Float(30).Float(20);
        } else {
            d.Float(25);
        }
        const Vector3 at = p.NextPosition(row.unit);
        EXPECT_EQ(p.CurrentCurveType(), row.next);
        // The step is the line's doubled one; what is left of it goes on along the new curve.
        const float leftover = 2 * row.unit - row.remaining;
        // The parameter is a share of the curve's length, so the leftover has to fit on the new
        // curve. The arc of 30 degrees on a radius of 20 is about 10.47 long and holds the 9.8;
        // the line of 25 holds 10 and 10.5.
        EXPECT_TRUE(Near(at, p.CurrentCurve().GetPoint(leftover / p.CurrentCurve().Length())));
    }
    // On an arc the step is the unit itself.
    ScriptedDraws d;
    FakeRoad r;
    EndlessRoadPlanner p(d, r);
    d.Float(20);
    p.Begin({0, 0, 0});
    p.curveIndex = 2;
    // Exactly at the line's end nothing remains, so the whole doubled step of 8 is carried onto
    // the arc.
    p.lastRoadPiecePoint = {20, 0, 0};
    d.Float(30).Float(40);
    const Vector3 first = p.NextPosition(4);
    const Vector3 second = p.NextPosition(4);
    ASSERT_EQ(p.CurrentCurveType(), CurveType::Circle);
    // The first step was still the line's doubled 8 and only the second is the arc's single 4,
    // which makes 12 of the arc's length of about 20.9.
    EXPECT_NEAR(p.CurrentCurve().Length() * p.currentParameterOnCurve, 8 + 4, 1e-2f);
    // On a radius of 40 an arc of 4 has a chord of about 3.998, so the margin is small but real.
    EXPECT_LT((second - first).Magnitude(), 4) << "a chord of the arc, shorter than the step";
}

TEST_F(EndlessRoadPlannerTest, AnArcEndsOnItsTargetAngleAndIsAsLongAsItsSweep) {
    struct Row {
        float from, to, radius;
    } rows[] = {{0, 30, 20}, {0, -45, 10}, {-60, 10, 40}, {25, -5, 15}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from << " -> " << row.to);
        ScriptedDraws d;
        FakeRoad r;
        EndlessRoadPlanner p(d, r);
        d.Float(20);
        p.Begin({0, 0, 0});
        p.curveIndex = 2;
        // The arc takes its starting direction from this angle and not from the level line before
        // it, which is what the start tangent below is compared with.
        p.lastAngleInDegrees = row.from;
        if (row.from > 10) d.Value(1.0f);
        d.Float(row.to).Float(row.radius);
        p.CalculateNextCurve(false);
        const EndlessRoadPlanner::Shape& arc = p.CurrentCurve();
        // The direction is taken from a short chord at the very end. Over a thousandth of the
        // widest sweep, 70 degrees, it strays from the true tangent by about 0.035 degrees, well
        // within the tolerance of 0.01.
        const Vector3 tangent = (arc.GetPoint(1) - arc.GetPoint(0.999f)).Normalized();
        EXPECT_TRUE(Near(tangent, EndlessRoadPlanner::Direction(row.to), 1e-2f));
        const Vector3 startTangent = (arc.GetPoint(0.001f) - arc.GetPoint(0)).Normalized();
        EXPECT_TRUE(Near(startTangent, EndlessRoadPlanner::Direction(row.from), 1e-2f)) << "no kink where it starts";
        // Radius times sweep in radians, with the sign of the turn dropped: 0 to 30 on a radius of
        // 20 gives about 10.47.
        EXPECT_NEAR(arc.Length(), row.radius * std::fabs(row.to - row.from) * 3.14159265f / 180, 1e-3f);
        EXPECT_TRUE(Near(p.lastCurveEndPosition, arc.GetPoint(1)));
    }
}

}  // namespace
