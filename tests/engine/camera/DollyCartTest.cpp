/*
 * Checks that a DollyCart turns a place on a DollyTrack into a position and heading. Places are
 * fractions of the path length, waypoints are relative to the track object, and the cart follows
 * when that object moves. The tests place the cart directly, let its speed carry it over ticked
 * frames, or ask the track itself.
 */
#include <vector>

#include "CameraTestSupport.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"

namespace engine::test {
namespace {

using DollyCartTest = CameraWorld;

TEST_F(DollyCartTest, PlacesAreNormalisedByLength) {
    GameObject* trackObject = GameObject::Create("Track");
    trackObject->transform().SetPosition({100, 0, 0});
    auto* track = trackObject->AddComponent<DollyTrack>();
    // Two straight pieces: 10 m along x, then 30 m along z.
    track->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 30}};
    auto* cart = GameObject::Create("Cart")->AddComponent<DollyCart>();
    cart->track = track;

    struct Row {
        bool looped;
        float place;
        Vector3 at;       // relative to the track object
        Vector3 heading;  // direction of travel
    };
    // The open path is 40 m, so 0.625 is 25 m: 10 along x, then 15 along z. Places outside 0 to 1
    // clamp when open and wrap when looped, so 1.1 becomes 0.1 * 71.62 = 7.16 m. A looped 1.0 is
    // back at the start but keeps the heading of the closing piece.
    const std::vector<Row> rows = {
        {false, 0.0f, {0, 0, 0}, {1, 0, 0}},
        {false, 0.125f, {5, 0, 0}, {1, 0, 0}},
        {false, 0.25f, {10, 0, 0}, {1, 0, 0}},
        {false, 0.625f, {10, 0, 15}, {0, 0, 1}},
        {false, 1.0f, {10, 0, 30}, {0, 0, 1}},
        {false, 1.5f, {10, 0, 30}, {0, 0, 1}},
        {false, -0.5f, {0, 0, 0}, {1, 0, 0}},
        {true, 1.0f, {0, 0, 0}, {-0.316228f, 0, -0.948683f}},
        // A loop closes back to the start: 71.62 m in all.
        {true, 0.125f, {8.952847f, 0, 0}, {1, 0, 0}},
        {true, 1.1f, {7.162278f, 0, 0}, {1, 0, 0}},
    };
    for (const Row& r : rows) {
        track->looped = r.looped;
        cart->SetPosition(r.place);
        const Vector3 at = cart->transform().Position() - Vector3(100, 0, 0);
        EXPECT_LT(Vector3::Distance(at, r.at), 1e-3f) << r.looped << " " << r.place;
        EXPECT_LT(Vector3::Distance(cart->transform().Forward(), r.heading), 1e-3f) << r.looped << " " << r.place;
    }
}

TEST_F(DollyCartTest, SpeedMovesTheCartAndTheTrackCarriesIt) {
    auto* track = GameObject::Create("Track")->AddComponent<DollyTrack>();
    track->waypoints = {{0, 0, 0}, {0, 0, 20}};
    auto* cart = GameObject::Create("Cart")->AddComponent<DollyCart>();
    cart->track = track;
    cart->speed = 0.5f;
    // Speed is in path lengths per second: 0.5 for one second gives place 0.5, which is 10 m of
    // 20.
    Frames(60);
    EXPECT_NEAR(cart->position, 0.5f, 1e-4f);
    EXPECT_LT(Vector3::Distance(cart->transform().Position(), {0, 0, 10}), 1e-3f);
    cart->speed = 0;
    // A quarter turn about up carries the local (0, 0, 10) to (10, 0, 0); adding the track's (5,
    // 1, 0) gives (15, 1, 0).
    track->transform().SetPositionAndRotation({5, 1, 0}, Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_LT(Vector3::Distance(cart->transform().Position(), {15, 1, 0}), 1e-3f);
    Frames(200);
    EXPECT_NEAR(cart->position, 0.5f, 1e-6f);
}

TEST_F(DollyCartTest, TrackWithoutPiecesStaysAtItsObject) {
    GameObject* trackObject = GameObject::Create("Track");
    trackObject->transform().SetPosition({3, 4, 5});
    auto* track = trackObject->AddComponent<DollyTrack>();
    // A path of zero length has no fractions to measure, so any place must give a fixed point: the
    // object itself, or the lone waypoint offset from it.
    EXPECT_EQ(track->EvaluatePosition(0.7f), Vector3(3, 4, 5));
    track->waypoints = {{1, 0, 0}};
    EXPECT_EQ(track->EvaluatePosition(0.7f), Vector3(4, 4, 5));
    EXPECT_EQ(track->PathLength(), 0.0f);
}

}  // namespace
}  // namespace engine::test
