// The in-level dialogs over the game's real scenes, driven by their buttons
// on the headless clock: the revive offer with its per-level counters,
// countdown and tutorial, the pause and fail dialogs, and the settings.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "services/NetChecker.h"
#include "support/StartedGame.h"
#include "ui/DialogMgr.h"
#include "ui/GameUI.h"
#include "ui/PfRes.h"
#include "ui/ReviveDialog1.h"
#include "ui/SettingCanvas.h"
#include "ui/TutorialDialog.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

using engine::GameObject;
using engine::UiAutomation;

// Drives the in-level dialogs of a started game one frame at a time, with sixty frames counted as
// a second. A test sets the level, mode, gems or revive counters first, then opens a dialog,
// either straight through the dialog manager or by crashing or pausing a loaded level. It presses
// buttons by object name and reads back both the dialog's own fields and the shared game, profile
// and option state. An open dialog is a child of the dialog manager's transform, so that child
// list is what tells which dialogs are up. The cases of a test share one world, so each test that
// loops over cases resets what the case before left behind.
class InLevelDialogs : public ::testing::Test, protected test_support::StartedGame {
protected:
    InLevelDialogs() : StartedGame(true) {
        ui = GameUI::Instance;
        game = GameManager::Instance;
        profile = PlayfabDataManager::Instance;
        // With the flag set, a revive dialog opens on its normal buttons. The spotlight test
        // clears it again before opening its dialog.
        OptionsHelper::SetHasReviveTutorialShowed(true);
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down, so a product
    // that lands just under a whole number loses no frame: 0.6 s gives 36 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Names come in child order, and a name is cut from "(Clone)" onwards, so
    // "ReviveDialog1(Clone)" reads as "ReviveDialog1". Tests compare the whole list, which also
    // proves that no other dialog is open.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> names;
        const engine::Transform& t = Common::DialogMgr::instance->transform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            std::string name = t.GetChild(i)->gameObject().Name();
            if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
            names.push_back(name);
        }
        return names;
    }
    // The pointer to member lets a test name the template while the resource object is looked up
    // at the call. One frame has already run on the dialog when it is returned, which timed tests
    // have to count.
    GameObject* Open(engine::AssetRef<engine::Template> Common::PfRes::*which) {
        GameObject* copy = Common::DialogMgr::instance->ShowDialog((Common::PfRes::Instance->*which).Get());
        Frames(1);
        return copy;
    }
    // True only if the path exists and the object and its parents are active. A missing path and a
    // hidden object both give false.
    static bool Shown(GameObject& root, const char* name) {
        engine::Transform* t = root.transform().Find(name);
        return t && t->gameObject().ActiveInHierarchy();
    }
    void CloseAll() {
        // The loop walks a copied list, so destroying a dialog cannot disturb the child list being
        // read. The frame afterwards runs before the next case opens anything.
        for (GameObject* d : DialogObjects()) world->Destroy(d);
        Frames(1);
    }
    // Same order as Dialogs(), so an index into one fits the other. The pointers are plain and do
    // not notice when a dialog is destroyed; tests that outlive a dialog hold an engine::Ref.
    std::vector<GameObject*> DialogObjects() const {
        std::vector<GameObject*> out;
        const engine::Transform& t = Common::DialogMgr::instance->transform();
        for (int i = 0; i < t.ChildCount(); ++i) out.push_back(&t.GetChild(i)->gameObject());
        return out;
    }

    /// Level 2 driven past its first checkpoint, and the car crashed there.
    void CrashPastLevel2sCheckpoint() {
        game->LoadLevel(2);
        LevelController* level = LevelController::Instance;
        // Waits at most 180 frames, three seconds, for the level to have its car and stand ready
        // at the start.
        for (int i = 0; i < 180 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
        // A fatal assertion here leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(level->PlayerCar);
        InputController::SetHeldByScript(true);  // the pedal stays down as a script holds it
        InputController::SetGasInput(true);
        // The drive is real simulation with a limit of 2400 frames, or 40 seconds, so a car that
        // gets stuck ends in the message below instead of an endless loop.
        for (int i = 0; i < 60 * 40 && !ui->playerHasPassedACheckpointDUringLevel; ++i) Frames(1);
        ASSERT_TRUE(ui->playerHasPassedACheckpointDUringLevel)
            << "the car reaches the level's first checkpoint; state " << static_cast<int>(level->gameState) << " at x "
            << (level->PlayerCar ? level->PlayerCar->Position().x : -1) << " frames "
            << world->Loop().Clock().frameCount;
        // The pedal is let go before the crash, so the car that a revive puts in place does not
        // start under held gas.
        InputController::SetGasInput(false);
        level->PlayerCar->SetDead(FailReason::Crash);
    }

    // Borrowed singletons, fetched once in the constructor and not owned by the fixture.
    GameUI* ui = nullptr;
    GameManager* game = nullptr;
    PlayfabDataManager* profile = nullptr;
};

// Takes the free revives of a level one by one, opening a new dialog for each, until the paid
// buttons replace the free one.
TEST_F(InLevelDialogs, FreeRevivesFollowTheLevelsDifficulty) {
    ASSERT_TRUE(ui && Common::DialogMgr::instance && Common::PfRes::Instance);
    struct Case {
        int gon;
        bool event;
        int free;  // revives offered for free before the video and gem buttons
    };
    // The first level of a grade, as the level table grades them.
    auto ofGrade = [](Difficulty grade) {
        // The index in the level table serves as the global order number, so the result can be
        // assigned to SelectedGlobalOrderNumber directly.
        const auto& levels = LevelDataManager::Instance->CurrentLevels;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i].Difficulty == grade) return static_cast<int>(i);
        // A fatal assertion cannot be used in a function that returns a value, so a missing grade
        // is recorded as a failure and level 0 stands in to let the test go on.
        ADD_FAILURE() << "no level of grade " << static_cast<int>(grade);
        return 0;
    };
    // The same level appears twice in the table, with two free revives normally and none in an
    // event, so only the event flag can make the difference.
    const int medium = ofGrade(Difficulty::Medium);
    // Beginner 1, Medium 2, MediumHard 2, Hard 3, Extreme 5; a daily event none.
    const Case cases[] = {{ofGrade(Difficulty::Beginner), false, 1},   {medium, false, 2},
                          {ofGrade(Difficulty::MediumHard), false, 2}, {ofGrade(Difficulty::Hard), false, 3},
                          {ofGrade(Difficulty::Extreme), false, 5},    {medium, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.gon) + (c.event ? " in an event" : ""));
        game->SelectedGlobalOrderNumber = c.gon;
        game->IsEvent = c.event;
        // Starts the per-level counters afresh, since the revives taken in the case before would
        // otherwise count against this level's allowance.
        ui->m_DataForEveryLevel.Reset();
        // The bound is inclusive to get one dialog beyond the allowance. For a Beginner level,
        // pass 0 offers the free revive and pass 1 the video and gem buttons; in an event pass 0
        // is already the paid one.
        for (int taken = 0; taken <= c.free; ++taken) {
            GameObject* dialog = Open(&Common::PfRes::pf_ReviveDialog1);
            ASSERT_NE(dialog, nullptr);
            // The reference turns false once the dialog is destroyed, which is how the click below
            // is seen to close it.
            engine::Ref<GameObject> alive(dialog);
            const bool free = taken < c.free;
            EXPECT_EQ(Shown(*dialog, "Content/NormalState/Btn_FreeRevive"), free) << taken;
            EXPECT_EQ(Shown(*dialog, "Content/NormalState/Btn_VideoRevive"), !free) << taken;
            EXPECT_EQ(Shown(*dialog, "Content/NormalState/Btn_GemRevive"), !free) << taken;
            if (!free) break;
            // The label counts what is left including this one: a Medium level reads 2 on the
            // first dialog and 1 on the second.
            EXPECT_EQ(dialog->GetComponent<Common::ReviveDialog1>()->m_lbRestFreeCount->text,
                      "免费复活(" + std::to_string(c.free - taken) + ")");
            ASSERT_TRUE(UiAutomation::Click("Btn_FreeRevive"));
            Frames(1);
            EXPECT_FALSE(alive);
            EXPECT_EQ(ui->m_DataForEveryLevel.revivedCount, taken + 1);
        }
        // The paid dialog that ended the loop is still open, as nothing in it was pressed.
        CloseAll();
    }
}

TEST_F(InLevelDialogs, GemReviveWithEnoughAndTooFewGems) {
    struct Case {
        int gems;
        bool revived;
        int gemsLeft;
    };
    // A gem revive costs 5: 12 gems leave 7 and exactly 5 leave 0. With 4 or 0 the balance stays
    // untouched and the dialog stays open.
    const Case cases[] = {{5, true, 0}, {12, true, 7}, {4, false, 4}, {0, false, 0}};
    game->SelectedGlobalOrderNumber = 0;
    // As in a level: the store opens over it with its own close button.
    game->IsMainMenuOpen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        ui->m_DataForEveryLevel.Reset();
        ui->m_DataForEveryLevel.revivedCount = 1;  // the free revive is used up
        profile->SetGems(c.gems);
        // A case with too few gems opens the store, so each case begins by making sure it is
        // closed.
        game->ToggleStore(false);
        GameObject* dialog = Open(&Common::PfRes::pf_ReviveDialog1);
        engine::Ref<GameObject> alive(dialog);
        auto& revive = *dialog->GetComponent<Common::ReviveDialog1>();
        // About 1.5 seconds have passed by the click, so the countdown shows 14 rather than its
        // starting value.
        Seconds(1.5);
        ASSERT_TRUE(UiAutomation::Click("Btn_GemRevive"));
        Frames(1);
        EXPECT_EQ(profile->Gems(), c.gemsLeft);
        EXPECT_EQ(ui->m_DataForEveryLevel.revivedCount, c.revived ? 2 : 1);
        EXPECT_EQ(ui->m_DataForEveryLevel.usedGemCount, c.revived ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(alive), !c.revived);
        // After a successful revive the dialog is destroyed and the reference `revive` dangles, so
        // nothing below may run for that case.
        if (c.revived) continue;
        EXPECT_TRUE(game->Store->ActiveSelf()) << "too few gems open the store";
        const std::string shown = revive.m_lbCountDownTime->text;
        // Three seconds of a running countdown would change the number three times, so an equal
        // text means it really stood still.
        Seconds(3);
        EXPECT_EQ(revive.m_lbCountDownTime->text, shown) << "the countdown waits for the store";
        // The store's own close button tells the waiting dialog.
        ASSERT_TRUE(UiAutomation::Click("BtnStoreClose"));
        Frames(1);
        EXPECT_FALSE(game->Store->ActiveSelf());
        // The number changes once a second, so a little over one second must bring at least one
        // change if the countdown has resumed.
        Seconds(1.1);
        EXPECT_NE(revive.m_lbCountDownTime->text, shown);
        CloseAll();
    }
}

TEST_F(InLevelDialogs, CountdownRunsFifteenSecondsThenOpensTheFailDialog) {
    game->SelectedGlobalOrderNumber = 0;
    // Five revives use up even the largest free allowance, that of an Extreme level.
    ui->m_DataForEveryLevel.revivedCount = 5;
    GameObject* dialog = Open(&Common::PfRes::pf_ReviveDialog1);
    auto& revive = *dialog->GetComponent<Common::ReviveDialog1>();
    EXPECT_EQ(revive.m_lbCountDownTime->text, "15");
    // The text is the remaining time rounded up: at 0.98 s 14.02 remain and it reads 15, at 1.02 s
    // 13.98 remain and it reads 14, at 14.5 s the last half second reads 1.
    const std::pair<double, const char*> samples[] = {{0.98, "15"}, {1.02, "14"}, {7.5, "8"}, {14.5, "1"}};
    // Starts at one frame, not zero, because Open has already run one.
    double now = 1.0 / 60;
    for (const auto& [at, text] : samples) {
        // Adding 1/60 many times gathers rounding errors. The small tolerance keeps a sum that
        // falls just short of the sample time from costing an extra frame.
        while (now + 1e-9 < at) {
            Frames(1);
            now += 1.0 / 60;
        }
        EXPECT_EQ(revive.m_lbCountDownTime->text, text) << at;
        // The fill is the share of the fifteen seconds still left, so at 7.5 s it is one half.
        EXPECT_NEAR(revive.m_ImgFill->fillAmount, (15 - revive.m_ElapsedTime) / 15, 1e-5f);
    }
    // Goes from 14.5 to about 15.1 seconds, just past the end. The list then holds the fail dialog
    // alone, so the revive dialog has gone as well.
    Seconds(0.6);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"FailDialog"});
}

TEST_F(InLevelDialogs, FirstReviveEverShowsTheSpotlightWhichRevivesWithoutCounting) {
    // Undoes what the constructor set, so that this dialog counts as the first revive ever.
    OptionsHelper::SetHasReviveTutorialShowed(false);
    game->SelectedGlobalOrderNumber = 0;
    ui->m_DataForEveryLevel.Reset();
    GameObject* dialog = Open(&Common::PfRes::pf_ReviveDialog1);
    engine::Ref<GameObject> alive(dialog);
    auto& revive = *dialog->GetComponent<Common::ReviveDialog1>();
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"ReviveDialog1", "TutorialDialog"}));
    // The flag is stored when the tutorial appears, before its button is pressed.
    EXPECT_TRUE(OptionsHelper::HasReviveTutorialShowed());
    EXPECT_TRUE(revive.m_Stoped);
    EXPECT_FALSE(Shown(*dialog, "Content/NormalState"));
    ASSERT_TRUE(Shown(*dialog, "Content/Btn_Tutorial"));
    // The spotlight sits on the tutorial button, a little larger.
    auto* tutorial = DialogObjects()[1]->GetComponent<Common::TutorialDialog>();
    engine::RectTransform& spot = *tutorial->m_rtUnmask;
    // The button and the spotlight belong to different dialogs, so both rectangles are measured in
    // the space of the spotlight's parent before they are compared.
    const engine::Rect target = revive.m_rtBtnTutorial->BoundsIn(*spot.ParentRect());
    const engine::Rect lit = spot.BoundsIn(*spot.ParentRect());
    EXPECT_NEAR(lit.center().x, target.center().x, 0.5f);
    EXPECT_NEAR(lit.center().y, target.center().y, 0.5f);
    // The spotlight is 15 percent wider than the button: a button 200 wide gets one of 230.
    EXPECT_NEAR(lit.width, target.width * 1.15f, 0.5f);
    // The countdown is stopped while the tutorial is up, so three seconds later it still reads its
    // full value.
    Seconds(3);
    EXPECT_EQ(revive.m_lbCountDownTime->text, "15");
    ASSERT_TRUE(UiAutomation::Click("Unmask"));
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
    // The tutorial's revive is not counted, so the level's free allowance stays whole.
    EXPECT_EQ(ui->m_DataForEveryLevel.revivedCount, 0);
}

TEST_F(InLevelDialogs, PauseDialogButtonsByMode) {
    // The two modes differ in one button: a cup has no replay. Revive is hidden in both, and the
    // other three stay.
    for (bool cup : {false, true}) {
        SCOPED_TRACE(cup ? "cup" : "campaign");
        game->IsCup = cup;
        GameObject* dialog = Open(&Common::PfRes::pf_PauseDialog);
        EXPECT_FALSE(Shown(*dialog, "Content/BtnLayout/Btn_Revive"));
        EXPECT_EQ(Shown(*dialog, "Content/BtnLayout/Btn_Replay"), !cup);
        for (const char* always : {"Btn_Continue", "Btn_Garage", "Btn_Home"})
            EXPECT_TRUE(Shown(*dialog, (std::string("Content/BtnLayout/") + always).c_str())) << always;
        // Time stands still here as in a real pause, so the wait below only helps if the dialog
        // does not depend on scaled time. Continue must then set the scale back to 1.
        engine::Time::SetTimeScale(0);  // the buttons slide in on unscaled time
        Seconds(0.6);
        ASSERT_TRUE(UiAutomation::Click("Btn_Continue"));
        Frames(1);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(InLevelDialogs, GemSkipFromTheFailDialog) {
    struct Case {
        int gems;
        bool skipped;
    };
    // The skip costs 10 gems, so 9 is the largest balance that must fail and 10 the smallest that
    // must work, leaving 0.
    const Case cases[] = {{9, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        game->SelectedGlobalOrderNumber = 0;
        // Both progress values start at 0 in each case, so a skip shows as both moving to 1 and a
        // refused one as both staying.
        OptionsHelper::SetColumnsUnlocked(0);
        OptionsHelper::SetCurrentGlobalOrderNumber(0);
        // The case with 9 gems leaves the store open, which would spoil the check of the case
        // after it.
        game->ToggleStore(false);
        game->IsMainMenuOpen = false;
        profile->SetGems(c.gems);
        // The counter keeps running from case to case, so only its growth is compared: one upload
        // for a skip, none for a refusal.
        const int uploads = Common::NetChecker::Instance->UploadCount();
        GameObject* dialog = Open(&Common::PfRes::pf_FailDialog);
        engine::Ref<GameObject> alive(dialog);
        EXPECT_TRUE(Shown(*dialog, "Content/BtnLayout/Btn_SkipByGem")) << "the next main level is still locked";
        EXPECT_FALSE(Shown(*dialog, "Content/BtnLayout/Btn_Skip"));
        Seconds(0.6);
        ASSERT_TRUE(UiAutomation::Click("Btn_SkipByGem"));
        Frames(1);
        EXPECT_EQ(static_cast<bool>(alive), !c.skipped);
        EXPECT_EQ(profile->Gems(), c.skipped ? 0 : c.gems);
        EXPECT_EQ(OptionsHelper::ColumnsUnlocked(), c.skipped ? 1 : 0);
        EXPECT_EQ(OptionsHelper::CurrentGlobalOrderNumber(), c.skipped ? 1 : 0);
        EXPECT_EQ(game->IsMainMenuOpen, c.skipped);
        EXPECT_EQ(Common::NetChecker::Instance->UploadCount(), uploads + (c.skipped ? 1 : 0));
        EXPECT_EQ(game->Store->ActiveSelf(), !c.skipped);
        CloseAll();
    }
}

TEST_F(InLevelDialogs, SettingsShowTheStoredChoicesAndAShortenedId) {
    // The options store "muted" while the toggles show "on", so each toggle must be the opposite
    // of its stored value.
    OptionsHelper::SetBool("musicIsMuted", true);
    OptionsHelper::SetBool("soundFxIsMuted", false);
    // An id with markup in it: only the first four characters are shown, and the label has rich
    // text off, so tags would appear as plain letters.
    OptionsHelper::SetLoginUserId("u_8f3a9c2d71<color=red>");
    GameObject* dialog = Open(&Common::PfRes::pf_Setting);
    auto& settings = *dialog->GetComponent<Common::SettingCanvas>();
    EXPECT_FALSE(settings.m_MusicToggle->IsOn());
    EXPECT_TRUE(settings.m_SoundToggle->IsOn());
    EXPECT_EQ(settings.m_lbId->text, "用户id:u_8f****");
    EXPECT_FALSE(settings.m_lbId->supportRichText);
    Seconds(0.4);
    settings.m_MusicToggle->SetIsOn(true);
    // The fallback is true, so a missing entry fails the check too; it passes only if the toggle
    // really wrote false.
    EXPECT_FALSE(OptionsHelper::GetBool("musicIsMuted", true)) << "turning music on unmutes it";
    ASSERT_TRUE(UiAutomation::Click("Btn_Close"));
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(InLevelDialogs, LoginIdIsNeverShownWhole) {
    // Half of the characters stay readable, at most four: one character keeps none, two keep one,
    // eight and sixteen keep four. Four stars follow whatever the length, except for an empty id,
    // which stays empty. The last case counts characters, not bytes, as a cut by bytes would split
    // a Chinese character.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"a", "****"},
                                                         {"ab", "a****"},
                                                         {"abcdefgh", "abcd****"},
                                                         {"0123456789abcdef", "0123****"},
                                                         {"玩家一二三四五六", "玩家一二****"}};
    for (const auto& [id, shown] : cases) EXPECT_EQ(Common::SettingCanvas::MaskedId(id), shown) << id;
}

TEST_F(InLevelDialogs, DefeatAfterACheckpointOffersTheReviveAndAFreeReviveContinues) {
    ASSERT_NO_FATAL_FAILURE(CrashPastLevel2sCheckpoint());
    LevelController* level = LevelController::Instance;
    // The crash severed the tyres: they lie in the level, away from the wreck.
    const engine::Ref<CarController> wreck = level->PlayerCar.Get();
    ASSERT_TRUE(wreck->tiresRemoved);
    // Copied now, together with the checkpoint, because the revive destroys the wreck and its own
    // list with it.
    const std::vector<engine::Ref<engine::Transform>> severed = wreck->WheelModels;
    const engine::Vector3 checkpoint = wreck->checkpointPosition;
    // The offer comes some time after the crash, so up to four seconds are allowed. The loop stops
    // on the first frame that has a dialog.
    for (int i = 0; i < 240 && Dialogs().empty(); ++i) Frames(1);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"ReviveDialog1"});
    EXPECT_EQ(level->gameResult, GameResult::Defeat);
    ASSERT_TRUE(UiAutomation::Click("Btn_FreeRevive"));
    Frames(5);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(level->gameState, GameState::Running);
    ASSERT_TRUE(level->PlayerCar);
    EXPECT_TRUE(level->PlayerCar->IsAlive);
    EXPECT_EQ(ui->m_DataForEveryLevel.revivedCount, 1);
    // A fresh car at the checkpoint, with its own tyres on; the wreck and its severed tyres are gone.
    CarController* car = level->PlayerCar.Get();
    EXPECT_FALSE(wreck.Get()) << "the wreck is gone";
    for (const auto& tyre : severed) EXPECT_FALSE(tyre.Get()) << "a severed tyre is gone";
    EXPECT_FALSE(car->tiresRemoved);
    // Equal counts make sure that the loop below looks at a full set of tyres and not at an empty
    // list.
    ASSERT_EQ(car->WheelModels.size(), severed.size());
    for (const auto& tyre : car->WheelModels) {
        ASSERT_TRUE(tyre.Get());
        // Sharing the car's root tells a mounted tyre from one lying loose in the level.
        EXPECT_TRUE(tyre->IsChildOf(car->transform().Root())) << "on the new car";
    }
    EXPECT_NEAR(car->Position().x, checkpoint.x, 3) << "at the checkpoint";
}

TEST_F(InLevelDialogs, TheReviveOfferIsLaidOutOnTheFrameItFirstShows) {
    engine::UiSystem::Of(*world).SetBuildsDrawData(true);  // as with a window: what the frame draws is checked
    ASSERT_NO_FATAL_FAILURE(CrashPastLevel2sCheckpoint());
    // Ends on the very frame the dialog appears and runs none after it, so the checks below see
    // the dialog as first made.
    for (int i = 0; i < 240 && Dialogs().empty(); ++i) Frames(1);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"ReviveDialog1"});

    // Laid out as soon as it is made, so the first frame that draws it shows the offer as it stands.
    GameObject& dialog = *DialogObjects()[0];
    const auto& revive = *dialog.GetComponent<Common::ReviveDialog1>();
    EXPECT_TRUE(Shown(dialog, "Content/NormalState/Btn_FreeRevive"));
    EXPECT_FALSE(Shown(dialog, "Content/NormalState/Btn_VideoRevive"));
    EXPECT_FALSE(Shown(dialog, "Content/NormalState/Btn_GemRevive"));
    EXPECT_FALSE(Shown(dialog, "Content/Btn_Tutorial"));
    EXPECT_EQ(revive.m_lbCountDownTime->text, "15");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the number open.
    EXPECT_EQ(revive.m_lbRestFreeCount->text.rfind("免费复活(", 0), 0u) << revive.m_lbRestFreeCount->text;
    EXPECT_FLOAT_EQ(revive.m_ImgFill->fillAmount, 1.0f);

    // No two of the buttons shown overlap.
    std::vector<engine::Button*> buttons;
    // Inactive buttons are left out: hidden ones may share a place with those shown.
    dialog.GetComponentsInChildren(buttons, false);
    std::vector<engine::Rect> boxes;
    for (engine::Button* b : buttons) {
        engine::Vector3 c[4];
        b->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so they give the smallest and largest
        // coordinates of the box.
        boxes.push_back(engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y));
    }
    ASSERT_GE(boxes.size(), 2u);  // the free revive and the give-up
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].Overlaps(boxes[b]))
                << buttons[a]->gameObject().Name() << " over " << buttons[b]->gameObject().Name();

    // The next frame has drawn it, whether it came before that frame's drawing or after: what it
    // drew is what writing it again gives, so no text points at glyphs that have moved since.
    Frames(1);
    engine::UiSystem& screen = engine::UiSystem::Of(*world);
    // A copy, because RebuildAll writes the draw list again. The reference taken afterwards then
    // shows the new contents beside the old.
    const std::vector<engine::UiVertex> drawn = screen.DrawList().vertices;
    ASSERT_FALSE(drawn.empty());
    screen.RebuildAll();
    const std::vector<engine::UiVertex>& again = screen.DrawList().vertices;
    ASSERT_EQ(drawn.size(), again.size());
    std::size_t moved = 0;
    // Counts the vertices whose texture coordinates or position differ at all. The equal sizes
    // asserted above keep the index valid in both lists.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        moved += drawn[i].uv == again[i].uv && drawn[i].position == again[i].position ? 0 : 1;
    EXPECT_EQ(moved, 0u) << "of " << drawn.size() << " vertices";
}

TEST_F(InLevelDialogs, ThePauseAndFailDialogsAreLaidOutOnTheFrameTheyFirstShow) {
    // Opened during a frame's updates, a dialog is drawn before its first frame starts it: right
    // after it is made, it already shows its buttons as they will stand, none over another.
    struct Case {
        const char* what;
        // A pointer to member, so one table can name the template of each dialog.
        engine::AssetRef<engine::Template> Common::PfRes::*dialog;
        bool cup;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {"pause", &Common::PfRes::pf_PauseDialog, false, {"Btn_Revive"}},
        {"pause in a cup", &Common::PfRes::pf_PauseDialog, true, {"Btn_Revive", "Btn_Replay"}},
        {"fail", &Common::PfRes::pf_FailDialog, false, {"Btn_Skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->IsCup = c.cup;
        // Calls the dialog manager directly, since Open would run a frame and the point is how the
        // dialog stands before one.
        GameObject* dialog = Common::DialogMgr::instance->ShowDialog((Common::PfRes::Instance->*c.dialog).Get());
        ASSERT_TRUE(dialog);
        for (const char* name : c.hidden)
            EXPECT_FALSE(Shown(*dialog, (std::string("Content/BtnLayout/") + name).c_str())) << name;
        std::vector<engine::Button*> buttons;
        dialog->GetComponentsInChildren(buttons, false);
        std::vector<engine::Rect> boxes;
        for (engine::Button* b : buttons) {
            engine::Vector3 corners[4];
            b->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
            boxes.push_back(engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
        }
        // With fewer than two boxes the loops below would compare nothing and pass.
        ASSERT_GE(boxes.size(), 2u);
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].Overlaps(boxes[b]))
                    << buttons[a]->gameObject().Name() << " over " << buttons[b]->gameObject().Name();
        CloseAll();
    }
    game->IsCup = false;
}

}  // namespace

namespace {

TEST_F(InLevelDialogs, APausedLevelWritesNoTrianglesOnceItsScreenHasSettled) {
    engine::UiSystem& screen = engine::UiSystem::Of(*world);
    screen.SetBuildsDrawData(true);  // as with a window
    game->LoadLevel(2);
    LevelController* level = LevelController::Instance;
    for (int i = 0; i < 180 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
    ASSERT_TRUE(level->PlayerCar);
    InputController::SetHeldByScript(true);
    InputController::SetGasInput(true);
    // Two seconds of held gas get the level going, so the pause that follows interrupts a running
    // race.
    Seconds(2);
    ASSERT_EQ(level->gameState, GameState::Running);
    ui->PausePressed();
    Seconds(1);  // the pause dialog's buttons slide in on unscaled time
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"PauseDialog"});
    // The clock, the coins and the progress stand still: so does every canvas.
    const long builds = screen.CanvasBuildCount();
    Frames(30);
    EXPECT_EQ(screen.CanvasBuildCount(), builds);
    InputController::SetGasInput(false);
    CloseAll();
}

}  // namespace
