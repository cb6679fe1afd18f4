// The endless revive offer (its prices, adverts, store and countdown) and
// where a new life puts the car.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/CarPartStorageSO.h"
#include "core/FailReason.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/GameResult.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/endless/SpecialLevelCinematic.h"
#include "support/TestSession.h"
#include "ui/GameUI.h"

namespace {

using Common::ReviveDialog2;

TEST(EndlessRevivePrice, GemRevivesCostFiveFourTimesThenTenThenTwenty) {
    // The index is the number of gem revives already used: 0 to 3 give 5, 4 gives 10, and from 5
    // on the price stays at 20.
    const int expected[] = {5, 5, 5, 5, 10, 20, 20};
    for (int used = 0; used < 7; ++used) EXPECT_EQ(ReviveDialog2::PriceAfter(used), expected[used]) << used;
}

// Sets up just the managers, the level and the game UI around the dialog, with no road. Open()
// makes a dialog from its template, and the tests then drive its clock with Step instead of
// waiting for real frames.
class EndlessReviveDialogTest : public ::testing::Test {
protected:
    EndlessReviveDialogTest() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        // The object stays inactive until the part storage is set, so that both data managers wake
        // with it in place.
        root->SetActive(false);
        root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        root->SetActive(true);
        level = engine::GameObject::Create("Level")->AddComponent<LevelController>();
        level->ResetData();
        ui = engine::GameObject::Create("GameUI")->AddComponent<GameUI>();
        session.World().Tick(1.0 / 60);  // the profile loads its save first
    }
    // Returns null if the template can't be loaded, so callers have to assert on the result. What
    // the dialog reads when it opens, such as the used revives, must be set before this call.
    ReviveDialog2* Open() {
        std::string error;
        auto t = session.Assets()->Load<engine::Template>("templates/dialogs/ReviveDialog2", error);
        EXPECT_TRUE(t) << error;
        engine::GameObject* o = t ? session.World().Instantiate(*t) : nullptr;
        dialog_ = o;
        // Gives the dialog its first frame, so prices and buttons are filled in before a test
        // looks at them.
        session.World().Tick(1.0 / 60);
        return o ? o->GetComponent<ReviveDialog2>() : nullptr;
    }
    engine::GameObject* Button(const char* name) {
        engine::Transform* t = dialog_ ? dialog_->transform().Find("Content")->Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    // Declared before the session, so it is made first and destroyed last: the data folder is
    // there for as long as the session may use it.
    engine::test::TempDataFolder data;
    app::GameSession session{test_support::TestSession{}};
    PlayfabDataManager* profile = nullptr;
    LevelController* level = nullptr;
    GameUI* ui = nullptr;
    // A Ref and not a plain pointer, because it turns empty once the object is destroyed. The
    // countdown test uses that to see that the dialog closed.
    engine::Ref<engine::GameObject> dialog_;
};

TEST_F(EndlessReviveDialogTest, AfterThreeAdvertRevivesOnlyTheGemButtonIsOfferedInTheMiddle) {
    struct Case {
        int videos;
        bool advert;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.videos);
        ui->m_DataForEveryLevel.usedVideoCount = c.videos;
        // Four gem revives used make the next one the fifth, which costs 10.
        ui->m_DataForEveryLevel.usedGemCount = 4;
        ReviveDialog2* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Button("Btn_FreeRevive")->ActiveSelf(), c.advert);
        // An anchored x of 0 is the middle. With the advert button hidden, the gem button has to
        // move there from its place beside it.
        const float gemX = Button("Btn_GemRevive")->GetComponent<engine::RectTransform>()->anchoredPosition.x;
        if (c.advert) {
            EXPECT_NE(gemX, 0);
        } else {
            EXPECT_EQ(gemX, 0);
        }
        EXPECT_EQ(dialog->m_Price, 10);
        EXPECT_EQ(dialog->m_lbGemPrice->text, "10");
        // The first case's dialog is closed and given a frame to go, so the second case opens its
        // own with the new counts.
        dialog->Close();
        session.World().Tick(1.0 / 60);
    }
}

TEST_F(EndlessReviveDialogTest, TooFewGemsOpenTheStoreAndHaltTheCountdownUntilItCloses) {
    profile->SetGems(4);
    ReviveDialog2* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The countdown runs for 15 s: 15 - 3.5 leaves 11.5, and the label rounds up to 12.
    dialog->Step(3.5f);
    EXPECT_EQ(dialog->m_lbCountDownTime->text, "12");
    // Four gems don't cover the first price of 5, so nothing is paid and m_Stoped holds the
    // countdown. The 5 s stepped next must not count.
    dialog->Btn_GemRevive();
    EXPECT_TRUE(dialog->m_Stoped);
    EXPECT_EQ(profile->Gems(), 4);
    dialog->Step(5);
    EXPECT_EQ(dialog->m_lbCountDownTime->text, "12") << "halted at the second it showed";
    dialog->StroeClosed();
    // Only this second counts after the store closes. Had the 5 s in the store counted too, the
    // label would show 6 or less.
    dialog->Step(1);
    EXPECT_EQ(dialog->m_lbCountDownTime->text, "11");
    // With the gems it revives and pays.
    profile->SetGems(25);
    dialog->Btn_GemRevive();
    // No gem revive was used before, so the price is 5 and 25 gems become 20.
    EXPECT_EQ(profile->Gems(), 20);
    EXPECT_EQ(ui->m_DataForEveryLevel.usedGemCount, 1);
}

TEST_F(EndlessReviveDialogTest, ACountdownThatRunsOutEndsTheRunAsAVictory) {
    ReviveDialog2* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Step(14.9f);
    EXPECT_NE(level->gameResult, GameResult::Victory);
    // 14.9 + 0.2 goes past the 15 s. The label must stop at 0 and not go negative.
    dialog->Step(0.2f);
    EXPECT_EQ(level->gameResult, GameResult::Victory);
    EXPECT_EQ(dialog->m_lbCountDownTime->text, "0");
    session.World().Tick(1.0 / 60);
    EXPECT_FALSE(dialog_.Get()) << "the dialog closed";
}

// Tests where a new life puts the car. Some lay and drive a real road with DieAfter160Metres,
// others queue hand-placed markers through AddManager. GetLatestGapLocation picks the respawn
// point from that queue and startX, the x of the death, and NewLifeWithoutCancel then puts the car
// there.
class EndlessNewLifeTest : public endlesstest::EndlessFixture {
protected:
    /// The car drives 160 m along the road it lays and dies there: the new life, its
    /// start point and the road's stretches.
    void DieAfter160Metres() {
        LoadEndlessLevel();
        car = StandInWithBody({0, 1, 0});
        Frames(2);
        // Half a unit a frame, so the car passes over the stretches one by one and they count as
        // entered.
        for (float x = 0; x < 160; x += 0.5f) {
            MoveCar(car, {x, 1, 0});
            Frames(1);
        }
        life = EndlessNewLife::Instance;
        // A fatal assert leaves only this helper, not the test that called it. That is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(life, nullptr);
        // Set by hand, as the car only stops here and no death is reported.
        life->startX = 160;
        point = life->GetLatestGapLocation();
        world->FindObjectsOfType(stretches, false);
    }

    CarController* car = nullptr;
    EndlessNewLife* life = nullptr;
    engine::Vector3 point;
    std::vector<EndlessRoadGapManager*> stretches;
};

TEST_F(EndlessNewLifeTest, ANewLifeStartsBeforeTheFirstStretchNotYetEnteredAndThePassedOnesCollapse) {
    ASSERT_NO_FATAL_FAILURE(DieAfter160Metres());
    const EndlessRoadGapManager* next = nullptr;
    for (const EndlessRoadGapManager* s : stretches) {
        // Leaves out stretches already entered and those more than 40 behind the death at 160. The
        // nearest of the rest is the one expected.
        if (s->started() || s->transform().Position().x < 120) continue;
        if (!next || s->transform().Position().x < next->transform().Position().x) next = s;
    }
    ASSERT_NE(next, nullptr);
    const engine::Vector3 start = next->transform().Position();
    EXPECT_NEAR(point.x, start.x - 5, 1e-3f);
    // 3 above the road there. A stretch that starts going down is higher 5 before its first
    // plank's middle, by that plank's slope; a plank too steep to drive on is gone over.
    const EndlessPlank* first = next->planks.front().plank.Get();
    float pitch = first->transform().EulerAngles().x;
    // Euler angles come back as 0 to 360, so 340 has to be read as -20 before its sign and size
    // can be used.
    if (pitch > 180) pitch -= 360;
    float road = start.y;
    // A plank this steep is no ground to start on. The height then comes from the top of its
    // highest enabled box, if that lies above the stretch's start.
    if (std::fabs(pitch) > 50) {
        for (const engine::BoxCollider* b : {first->box.Get(), first->lineBox.Get()})
            if (b->enabled) road = std::max(road, b->bounds().max().y);
    } else if (pitch > 0) {
        // The respawn point is 5 before the plank's middle, where a plank going down is higher. At
        // a pitch of 20 degrees that is 5 * tan(20), about 1.8.
        road += 5 * std::tan(pitch * 3.14159265f / 180);
    }
    EXPECT_NEAR(point.y, road + 3, 1e-3f) << "pitch " << pitch;
    EXPECT_GE(point.y, start.y + 3 - 1e-3f) << "never lower than 3 above the stretch's start";
    EXPECT_GT(point.x, 160 - 40) << "ahead of the place of death, or just behind it";
}

TEST_F(EndlessNewLifeTest, TheTeleportKeepsTheCarAtItsRespawnPointThoughItsCheckpointWasPassedMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(DieAfter160Metres());
    // The new car, set there, counts as entering the stretch before the teleport runs.
    EndlessNewLife::RemoveManager();
    life->NewLifeWithoutCancel(0);
    Frames(2);
    // With its checkpoint already off the queue, a point looked up at this moment would belong to
    // the next stretch. The teleport has to use the one found at the death.
    EXPECT_NEAR((car->transform().Position() - point).Magnitude(), 0, 1e-3f) << "not moved on to the next checkpoint";
}

TEST_F(EndlessNewLifeTest, InsideACinematicPieceANewLifeStartsAtItsSpawnMarkerElseAtItsStart) {
    engine::GameObject* life = engine::GameObject::Create("NewLife");
    EndlessNewLife* newLife = life->AddComponent<EndlessNewLife>();
    engine::GameObject* o = engine::GameObject::Create("Piece");
    auto* piece = o->AddComponent<SpecialLevelCinematic>();
    auto child = [&](const char* name, engine::Vector3 at) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform().SetParent(&o->transform(), false);
        c->transform().SetPosition(at);
        return &c->transform();
    };
    piece->StartPoint = child("Start", {100, 2, 0});
    piece->EndPoint = child("End", {300, 2, 0});
    piece->newLifeSpawn = child("Spawn", {130, 5, 0});
    // Queued with the piece and no stretch, so the new life can ask the piece whether the car was
    // inside it.
    EndlessNewLife::AddManager(piece->newLifeSpawn.Get(), nullptr, piece);
    struct Case {
        bool inside;
        engine::Vector3 expected;
    };
    // Outside, the point is 5 above the start marker, so {100, 2} gives {100, 7}. Inside, the
    // spawn marker is taken as it stands. Both cases use the same queue entry, so looking up the
    // point must not use it up.
    for (const Case c : {Case{false, {100, 7, 0}}, Case{true, {130, 5, 0}}}) {
        piece->inCinematic = c.inside;
        const engine::Vector3 p = newLife->GetLatestGapLocation();
        EXPECT_NEAR((p - c.expected).Magnitude(), 0, 1e-4f) << "inside " << c.inside;
    }
}

TEST_F(EndlessNewLifeTest, AfterTheBiomeChangeANewLifeStartsOnTheNewRoadNotTheOld) {
    engine::GameObject* life = engine::GameObject::Create("NewLife");
    EndlessNewLife* newLife = life->AddComponent<EndlessNewLife>();
    // Like the `child` helper above, but the parent may be null for markers that stand alone on
    // the road.
    auto marker = [](const char* name, engine::Vector3 at, engine::Transform* parent) {
        engine::GameObject* c = engine::GameObject::Create(name);
        if (parent) c->transform().SetParent(parent, false);
        c->transform().SetPosition(at);
        return &c->transform();
    };
    engine::GameObject* o = engine::GameObject::Create("ChangePiece");
    auto* piece = o->AddComponent<SpecialLevelCinematic>();
    piece->changeBiomeCinematic = true;
    piece->StartPoint = marker("Start", {5000, 0, 0}, &o->transform());
    piece->EndPoint = marker("End", {5200, 0, 0}, &o->transform());
    piece->newLifeSpawn = marker("Spawn", {5020, 3, 0}, &o->transform());
    piece->changeLocation = marker("Change", {5100, 0, 0}, &o->transform());
    // Stretches of the old road the car drove over without dying, the piece, then the road laid after the restart.
    EndlessNewLife::AddManager(marker("OldStretch", {4800, 0, 0}, nullptr), nullptr, nullptr);
    EndlessNewLife::AddManager(marker("OldStretch", {4900, 0, 0}, nullptr), nullptr, nullptr);
    EndlessNewLife::AddManager(piece->newLifeSpawn.Get(), nullptr, piece);
    EndlessNewLife::AddManager(marker("NewStretch", {400, 0, 0}, nullptr), nullptr, nullptr);

    // The piece has to be entered before it can change the biome, so it is checked first between
    // its start and the change marker at 5100, then just past the marker.
    piece->CheckAt(5050);  // in the piece
    piece->CheckAt(5101);  // past the change: the piece goes back near the origin
    ASSERT_TRUE(piece->teleported());
    EXPECT_EQ(newLife->PendingManagers(), 2) << "the old road's checkpoint is dropped";
    piece->inCinematic = false;
    newLife->startX = 341;  // died on the new road, past the piece
    // By x alone the old stretches at 4800 and 4900 lie ahead of 341 as well. Only because they
    // left the queue at the change is the stretch at 400 next, which gives 400 - 5 = 395.
    const engine::Vector3 p = newLife->GetLatestGapLocation();
    EXPECT_NEAR(p.x, 395, 1e-3f) << "before the new road's first stretch ahead";
}

TEST_F(EndlessNewLifeTest, EveryDeathTellsTheNewLifeWhereTheCarDied) {
    // Not only the road's kill zone: a crash, an empty tank or a hazard too. A new life
    // counted from an older death left the car in the air where no road was.
    GameManager* game = GameManager::Instance;
    if (!game) game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Chosen before the level loads, so the level runs in endless mode from its first frame.
    game->ForceToEndlessMode();
    LoadEndlessLevel();
    car = StandInWithBody({0, 1, 0});
    Frames(2);
    life = EndlessNewLife::Instance;
    ASSERT_NE(life, nullptr);
    life->startX = 5188;  // a death long before, on the road before the biome change
    MoveCar(car, {341, 1, 0});
    Frames(1);
    // Reported straight to the level with a crash as the reason, so the road's kill zone has no
    // part in passing on the place. The stale 5188 must be overwritten.
    level->SetPlayerDead(FailReason::Crash);
    EXPECT_NEAR(life->startX, 341, 0.5f);
}

TEST_F(EndlessNewLifeTest, TheHeldCarIsThrownOnAlongTheRoadWhenTheCountdownEnds) {
    engine::GameObject* life = engine::GameObject::Create("NewLife");
    EndlessNewLife* newLife = life->AddComponent<EndlessNewLife>();
    CarController* car = StandIn({0, 4, 0});
    // Turned by 90 degrees, the car's forward points along x, the way of the road. The throw goes
    // that way.
    car->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::GameObject* frame = engine::GameObject::Create("CarBody");
    frame->transform().SetPosition({0, 4, 0});
    frame->AddComponent<engine::BoxCollider>();
    auto* body = frame->AddComponent<engine::Rigidbody>();
    // Without gravity the speed measured below is the throw alone.
    body->useGravity = false;
    car->RB = body;
    Frames(2);
    // Held at the respawn point through the countdown, then let go of with the throw in one frame.
    level->SetCarRBisKinematic(true);
    Frames(3);
    EXPECT_NEAR(body->Velocity().Magnitude(), 0, 1e-4f);
    newLife->LaunchPlayer();
    Frames(1);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_NEAR(body->Velocity().x, newLife->spawnVelocity, 1e-3f) << "thrown forward, not dropped";
    // At a throw of about 10 units a second, one frame of 1/60 s moves the body about 0.17.
    EXPECT_GT(body->Position().x, 0.1f);
}

TEST_F(EndlessNewLifeTest, TheStretchANewLifeStartsOnCollapsesLaterThanAStretchDrivenOnto) {
    ASSERT_NO_FATAL_FAILURE(DieAfter160Metres());
    EndlessRoadGapManager* head = nullptr;
    // Turns the respawn rule round: the point lies 5 before a stretch, so the stretch is the one 5
    // past the point.
    for (EndlessRoadGapManager* s : stretches)
        if (std::fabs(s->transform().Position().x - (point.x + 5)) < 1e-3f) head = s;
    ASSERT_NE(head, nullptr);
    // The stretch must not have been entered yet. Otherwise its planks would already have their
    // drop times and the longer hold could not show.
    ASSERT_FALSE(head->started());
    ASSERT_FALSE(head->planks.empty());
    // The teleport of the new life puts the car before it; then the car, thrown on slowly, enters it.
    life->NewLifeWithoutCancel(0);
    Frames(1);
    MoveCar(car, head->transform().Position() + engine::Vector3(0.5f, 1, 0));
    Frames(1);
    ASSERT_TRUE(head->started());
    const EndlessPlank* first = head->planks.front().plank.Get();
    ASSERT_NE(first, nullptr);
    // Entered at its height, the first plank would go after 0.1 s and the collapse run on at
    // about 40 units a second, faster than a car thrown on at 10.
    EXPECT_NEAR(first->dropTime, head->time * head->timeMultplierIfCarHighUp + EndlessNewLife::StretchHold, 1e-4f);
    // A floor that doesn't depend on the stretch's own values: the car gets at least 1.5 s before
    // the first plank drops.
    EXPECT_GE(first->dropTime, 1.5f);
}

TEST_F(EndlessNewLifeTest, WithNoCheckpointLeftANewLifeStartsAboveTheRoadWhereTheCarDied) {
    ASSERT_NO_FATAL_FAILURE(DieAfter160Metres());
    while (life->PendingManagers() > 0) EndlessNewLife::RemoveManager();
    // A death where the road lies well off the origin's height: the car used to come back at 3 there.
    const EndlessRoadCreator* road = EndlessRoadCreator::Instance;
    ASSERT_NE(road, nullptr);
    // 0 stands for none found. That is no conflict, as only pieces past 170 are accepted.
    float deathX = 0;
    for (std::size_t i = 0; i < road->roadPieces.Size() && deathX == 0; ++i)
        if (const engine::Transform* piece = road->roadPieces[i].Piece.Get();
            piece && piece->Position().x > 170 && std::fabs(piece->Position().y) > 5)
            deathX = piece->Position().x;
    ASSERT_NE(deathX, 0) << "no laid road off the origin's height";
    // The road's height is measured here with a ray of the test's own, from 500 down to -1500, to
    // compare with the height the new life finds.
    engine::RaycastHit hit;
    ASSERT_TRUE(
        engine::Physics::Raycast({deathX, 500, 0}, engine::Vector3::down(), hit, 2000, 1 << GameLayers::Platform));
    life->startX = deathX;
    // Asked again after the queue was emptied, replacing the point found on the drive.
    point = life->GetLatestGapLocation();
    EXPECT_NEAR(point.x, deathX, 1e-3f);
    EXPECT_NEAR(point.y, hit.point.y + 3, 0.5f) << "3 above the road there";
    // Held there through the countdown, as at a checkpoint.
    life->NewLifeWithoutCancel(0);
    Frames(2);
    EXPECT_NEAR((car->transform().Position() - point).Magnitude(), 0, 1e-3f) << "put at the respawn point";
}

TEST(EndlessNewLifeRotation, ARespawnedCarKeepsItsRoadYawAndTakesOnlyAModestPitch) {
    struct Case {
        float plankPitch;
        float pitch;
    };
    // Pitches up to 30 are kept and those of 55 and more are levelled to 0. Every input also has a
    // yaw of 37 and a roll of 12, which must not reach the car.
    for (const Case c : {Case{-20, -20}, Case{30, 30}, Case{60, 0}, Case{-55, 0}}) {
        const engine::Quaternion q = EndlessNewLife::SpawnRotation(engine::Quaternion::Euler(c.plankPitch, 37, 12));
        const engine::Vector3 forward = q * engine::Vector3::forward();
        EXPECT_NEAR(forward.z, 0, 1e-4f) << "the launch goes along the road, x";
        EXPECT_GT(forward.x, 0);
        // Read as a signed angle like the plank's pitch above: 340 stands for -20.
        float pitch = q.EulerAngles().x;
        if (pitch > 180) pitch -= 360;
        EXPECT_NEAR(pitch, c.pitch, 1e-3f) << c.plankPitch;
    }
}

}  // namespace
