// The in-game screen as the game ships it (its template over a small level),
// driven on the headless clock: the status machine, the end of a level by
// mode, the countdown, the clock form, the pedals and the pause key.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/SoundController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "level/LevelFixture.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/events/EventManager.h"
#include "support/CountingAllocator.h"
#include "ui/DialogMgr.h"
#include "ui/DisplayTextUI.h"
#include "ui/GameUI.h"
#include "ui/GameUILoader.h"

namespace {

using engine::GameObject;

// Adds a game manager, the shipped dialog host and the shipped game screen to the level that
// LevelFixture provides. Tests change the mode flags on `game` and `meta`, call the screen or
// raise the level's events, then read panels, texts and open dialogs. The screen reaches its
// dialogs through the static DialogMgr instance, so the host is made before it.
class GameUITest : public leveltest::LevelFixture {
protected:
    GameUITest() : LevelFixture(test_support::TestSession{.assets = true}) {
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->IsMainMenuOpen = false;
        std::string error;
        auto host = assets->Load<engine::Template>("templates/ui/DialogHost", error);
        EXPECT_TRUE(host) << error;
        if (host) world->Instantiate(*host);
        auto screen = assets->Load<engine::Template>("templates/ui/GameUI", error);
        EXPECT_TRUE(screen) << error;
        GameObject* holder = GameObject::Create("GameUI");
        // The loader must hold its template when it wakes, so its object is switched on only after
        // the template is set.
        holder->SetActive(false);
        holder->AddComponent<GameUILoader>()->screenTemplate.Set(screen);
        holder->SetActive(true);
        // Read straight after the loader wakes, so the screen has to be made within that call and
        // not a frame later. If it was not, this stays null, which the tests check first.
        ui = GameUI::Instance;
        Frames(1);
    }

    /// Names of the open dialogs, oldest first, without the copy suffix.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> names;
        if (!Common::DialogMgr::instance) return names;
        const engine::Transform& t = Common::DialogMgr::instance->transform();
        // Goes through all children of the host, hidden ones too, so a dialog that is kept but not
        // shown is listed as well.
        for (int i = 0; i < t.ChildCount(); ++i) {
            std::string name = t.GetChild(i)->gameObject().Name();
            // The suffix is 7 characters long and is cut so that the lists can be compared with
            // plain template names.
            if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
            names.push_back(name);
        }
        return names;
    }
    // Empties the host within the call. The loop ends only because immediate destruction takes the
    // child off the list at once; a destruction put off to the end of the frame would leave the
    // count unchanged.
    static void CloseDialogs() {
        if (!Common::DialogMgr::instance) return;
        engine::Transform& t = Common::DialogMgr::instance->transform();
        while (t.ChildCount() > 0) engine::World::Current().DestroyImmediate(&t.GetChild(0)->gameObject());
    }
    // An empty or dead reference counts as not shown, and so does an object that is itself active
    // under a hidden parent.
    bool Shown(const engine::Ref<GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    // The marker keeps a missing label apart from one whose text is empty, which some tests
    // expect.
    std::string TextOf(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
    /// The screen point at the centre of a named control.
    engine::Vector2 CentreOf(const char* name) {
        // Uses the same lookup by name as the tests' clicks. A missing control is reported, and
        // the point (0, 0) is returned so that the test can go on.
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        engine::Vector3 c[4];
        o->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre.
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    engine::AssetDatabase* assets = session.Assets();
    GameManager* game = nullptr;
    GameUI* ui = nullptr;
};

TEST_F(GameUITest, EachStatusSetsTimeScalePanelsAndDialog) {
    ASSERT_NE(ui, nullptr);
    struct Case {
        const char* label;
        GameUIStatus status;
        bool racing, checkpoint, endless;
        float timeScale;
        bool controls, results;
        std::vector<std::string> dialogs;
    };
    // Pause is the only row that stops time. Among the defeats a racing level wins over a passed
    // checkpoint and goes to the results; otherwise the checkpoint decides between the revive
    // offer and the fail dialog.
    const Case cases[] = {
        {"empty", GameUIStatus::Empty, false, false, false, 1, false, false, {}},
        {"controls", GameUIStatus::Controls, false, false, false, 1, true, false, {}},
        {"pause", GameUIStatus::Pause, false, false, false, 0, false, false, {"PauseDialog"}},
        {"victory", GameUIStatus::Victory, false, false, false, 1, false, true, {}},
        {"racing defeat", GameUIStatus::Defeat, true, true, false, 1, false, true, {}},
        {"defeat after a checkpoint", GameUIStatus::Defeat, false, true, false, 1, false, false, {"ReviveDialog1"}},
        {"defeat", GameUIStatus::Defeat, false, false, false, 1, false, false, {"FailDialog"}},
        {"replay", GameUIStatus::Replay, false, false, false, 1, false, false, {}},
        {"endless continue", GameUIStatus::ChanceForContinue, false, false, true, 1, false, false, {"ReviveDialog2"}},
        {"continue elsewhere", GameUIStatus::ChanceForContinue, false, false, false, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The flags stay set from row to row, so each row writes all of them.
        meta->IsRacingLevel = c.racing;
        game->IsEndless = c.endless;
        ui->playerHasPassedACheckpointDUringLevel = c.checkpoint;
        // Pausing first leaves the time scale at 0, so every other row proves that its status sets
        // it back to 1. The pause dialog this opens is then removed, and in the pause row the
        // second call has to open a new one.
        ui->SetStatus(GameUIStatus::Pause);  // from a different state each time
        CloseDialogs();
        ui->SetStatus(c.status);
        EXPECT_EQ(engine::Time::TimeScale(), c.timeScale);
        EXPECT_EQ(Shown(ui->GameOnUI), c.controls);
        EXPECT_EQ(Shown(ui->GoalReachedUI), c.results);
        EXPECT_EQ(Dialogs(), c.dialogs);
    }
}

// Plays a start and a finish for each mode and reads the outcome at once, with no frame in
// between, so dialogs that would close themselves later are still listed.
TEST_F(GameUITest, GameFinishedLeadsToTheModesPanelsAndDialogs) {
    ASSERT_NE(ui, nullptr);
    struct Case {
        const char* label;
        bool event, cup, endless, racing, checkpoint;
        GameResult result;
        bool results, bonusButton;
        std::vector<std::string> dialogs;
        bool raceStillOn;
    };
    // The bonus button belongs to a plain campaign win; cup and endless wins show results without
    // it. In an event a loss ends the race, but a loss after a checkpoint keeps it on while a
    // revive is offered.
    const Case cases[] = {
        {"campaign win", false, false, false, false, false, GameResult::Victory, true, true, {}, false},
        {"campaign loss", false, false, false, false, false, GameResult::Defeat, false, false, {"FailDialog"}, false},
        {"campaign loss after a checkpoint",
         false,
         false,
         false,
         false,
         true,
         GameResult::Defeat,
         false,
         false,
         {"ReviveDialog1"},
         false},
        {"race lost", false, false, false, true, true, GameResult::Defeat, true, false, {}, false},
        {"cup race", false, true, false, true, false, GameResult::Victory, true, false, {}, false},
        {"endless run", false, false, true, false, false, GameResult::Victory, true, false, {}, false},
        {"event win", true, false, false, false, false, GameResult::Victory, false, false, {"EventFinishDialog"}, true},
        {"event loss",
         true,
         false,
         false,
         false,
         false,
         GameResult::Defeat,
         false,
         false,
         {"EventFinishDialog"},
         false},
        {"event loss after a checkpoint",
         true,
         false,
         false,
         false,
         true,
         GameResult::Defeat,
         false,
         false,
         {"ReviveDialog1"},
         true},
    };
    GameObject::Create("EventManager")->AddComponent<EventManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game->IsEvent = c.event;
        game->IsCup = c.cup;
        game->IsEndless = c.endless;
        meta->IsRacingLevel = c.racing;
        // An earlier event loss switches the race off, so it is switched on again for every row.
        EventManager::Instance->IsRaceOn = true;
        ui->SetStatus(GameUIStatus::Controls);
        level->OnGameStarted.Invoke();
        // Set after the start event, so that nothing done at a start can overwrite the row's
        // value.
        ui->playerHasPassedACheckpointDUringLevel = c.checkpoint;
        CloseDialogs();
        // The result has to be in place before the event is raised, because the screen chooses its
        // panel from it.
        level->gameResult = c.result;
        level->OnGameFinished.Invoke();
        EXPECT_FALSE(Shown(ui->GameOnUI));
        EXPECT_EQ(Shown(ui->GoalReachedUI), c.results);
        EXPECT_EQ(Shown(ui->SuccessBonusAdButton), c.bonusButton);
        EXPECT_EQ(Dialogs(), c.dialogs);
        // Only event rows say anything about the race, so the others do not check it.
        if (c.event) {
            EXPECT_EQ(EventManager::Instance->IsRaceOn, c.raceStillOn);
        }
    }
}

TEST_F(GameUITest, DoubleRewardPaysOncePerGameStart) {
    ASSERT_NE(ui, nullptr);
    level->OnGameStarted.Invoke();
    // The amounts are given before the finish, and the two labels show them with a plus sign.
    ui->SetSuccessBonusAmounts(150, 3);
    level->gameResult = GameResult::Victory;
    level->OnGameFinished.Invoke();
    ASSERT_TRUE(Shown(ui->SuccessBonusAdButton));
    EXPECT_EQ(GameObject::Find("CoinsAmountText")->GetComponent<engine::Text>()->text, "+150");
    EXPECT_EQ(GameObject::Find("GemsAmountText")->GetComponent<engine::Text>()->text, "+3");
    // Without a host the advert counts as watched at once.
    ui->OnRewardedAdForSuccessBonusPressed();
    EXPECT_FALSE(Shown(ui->SuccessBonusAdButton));
    EXPECT_TRUE(ui->alreadyShownDoubleRewardAd);
    level->OnGameFinished.Invoke();
    EXPECT_FALSE(Shown(ui->SuccessBonusAdButton)) << "a second victory of the same run offers nothing";
    // A new start makes the offer available again. The result is still Victory from above, so it
    // is not set a second time.
    level->OnGameStarted.Invoke();
    level->OnGameFinished.Invoke();
    EXPECT_TRUE(Shown(ui->SuccessBonusAdButton));
}

TEST_F(GameUITest, ClockTextUsesTheTwoDigitTwoDecimalForm) {
    // Seconds are not split into minutes: 61.2 stays 61.20. At least two digits stand before the
    // point, and rounding may carry into a third, as 99.995 becomes 100.00. The exact half 0.125
    // rounds up to 0.13.
    const std::pair<float, const char*> cases[] = {
        {0.f, "00.00"},       {5.5f, "05.50"},   {7.456f, "07.46"}, {61.2f, "61.20"},
        {123.456f, "123.46"}, {0.125f, "00.13"}, {9.999f, "10.00"}, {99.995f, "100.00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameUI::FormatTime(seconds), text) << seconds;
}

// The clock's text against the race time's own rounding on the exact decimal value, at and beside
// every hundredth's half up to 1000 s (and some negatives), where rounding is decided.
TEST_F(GameUITest, ClockTextRoundsAsTheRaceTimeDoesAtEveryHalf) {
    // Builds the expected text from the race time: the minus sign is set aside, a zero is put in
    // front when one digit stands before the point, and the sign is put back. So -5.25 becomes
    // -05.25.
    const auto expected = [](float seconds) {
        const std::string digits = Helpers::FormatRaceTime(seconds, 2);
        const bool negative = digits[0] == '-';
        const std::string unsigned_ = digits.substr(negative ? 1 : 0);
        return (negative ? "-" : "") + std::string(unsigned_.find('.') < 2 ? "0" : "") + unsigned_;
    };
    int checked = 0;
    for (int k = -2000; k < 100000; ++k) {
        // The middle between two hundredths, such as 0.005 for k = 0. The conversion to float
        // lands just beside it or on it, so the value is moved two floats down and five neighbours
        // are tried: two below, the value itself and two above.
        float f = static_cast<float>((k + 0.5) / 100.0);
        for (int i = 0; i < 2; ++i) f = std::nextafter(f, -1e9f);
        for (int i = 0; i < 5; ++i, f = std::nextafter(f, 1e9f), ++checked)
            ASSERT_EQ(GameUI::FormatTime(f), expected(f)) << std::hexfloat << f;
    }
    // Values outside the sweep: negative zero, numbers too small for a normal float, and large
    // ones beyond 2^23, where a float has no fraction left.
    for (const float f : {-0.0f, 1e-40f, -1e-40f, 9999999.0f, 1.5e7f, -3e8f})
        EXPECT_EQ(GameUI::FormatTime(f), expected(f)) << f;
    // 102000 halves with five floats each; the count shows that no part of the sweep was skipped.
    EXPECT_EQ(checked, 510000);
}

TEST_F(GameUITest, RunningClockAndCountersFollowTheLevel) {
    ASSERT_NE(ui, nullptr);
    // The totals are set before the run begins, so that they are in place when the controls come
    // up and the texts are written.
    level->totalCoinsInLevel = 12;
    level->targetTimeInLevel = 25;
    Car(true);
    Prepare();
    Run();
    EXPECT_TRUE(Shown(ui->GameOnUI)) << "the player car brings the controls up";
    EXPECT_EQ(TextOf(ui->TimeToBeatTitleText), "耗时少于:");
    EXPECT_EQ(TextOf(ui->TimeToBeatTimeText), "25.00");
    level->SetCoinCollected();
    level->SetCoinCollected();
    EXPECT_EQ(TextOf(ui->CoinsText), "2/12");
    Seconds(1.5);
    // The text is compared with the level's time of the same moment, so it has to be brought up to
    // date in each frame.
    EXPECT_EQ(TextOf(ui->GameTimeText), GameUI::FormatTime(level->GameTime));
    // Guards against a clock that stands still, for which the comparison above would hold as well.
    // The limit lies a little under 1.5 s to allow for the start.
    EXPECT_GT(level->GameTime, 1.4f);
    game->IsEndless = true;
    level->SetCoinCollected();
    EXPECT_EQ(TextOf(ui->CoinsText), "3") << "endless counts coins without a total";
}

TEST_F(GameUITest, RunningFramesAllocateNothing) {
    ASSERT_NE(ui, nullptr);
    level->totalCoinsInLevel = 12;
    Car(true);
    Prepare();
    Run();
    // Warm up: one countdown and a few seconds of clock fill the font's glyph cache.
    ui->StartCountdown(3);
    // A flip line is shown as well, so that its characters are in the cache before the measured
    // stretch.
    ui->SetFlipText(false, 1);
    Seconds(5);
    // The screen remembers the last number it announced and stays silent when the same one comes
    // up. Clearing it makes the second countdown announce all its numbers.
    ui->currentCountdownNumber = 0;
    ui->StartCountdown(3);
    ui->SetFlipText(false, 1);
    // Read after the countdown and the flip line have started, so the frames alone are measured.
    // The 4.5 s that follow cover the three numbers, the GO and its end.
    const long long before = test_support::AllocationCount().load();
    Seconds(4.5);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    EXPECT_EQ(TextOf(ui->GameTimeText), GameUI::FormatTime(level->GameTime));
}

// An endless run keeps one revive offer, made hidden when its level loads: each death shows that copy on
// top of what is open, started over for what the run has used so far, and showing it makes nothing.
TEST_F(GameUITest, EndlessDeathsShowTheReviveOfferKeptSinceTheLoadWithoutAllocating) {
    ASSERT_NE(ui, nullptr);
    game->IsEndless = true;
    // The mode has to be set before this call, because the offer is prepared only for an endless
    // run.
    level->OnLevelLoaded();
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"ReviveDialog2"});
    const engine::Ref<GameObject> kept = &Common::DialogMgr::instance->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(kept->ActiveSelf()) << "hidden until a death";
    auto* offer = kept->GetComponent<Common::ReviveDialog2>();
    ASSERT_NE(offer, nullptr);
    struct Case {
        int videos, gems;
        bool advert;
        int price;
    };
    // The advert is on offer after 0 and 2 videos but not after 3. The price depends on the gem
    // revives used so far, going from 5 to 10 to 20 as that count goes from 0 to 4 to 5.
    for (const Case c : {Case{0, 0, true, 5}, Case{3, 4, false, 10}, Case{2, 5, true, 20}}) {
        SCOPED_TRACE(c.videos);
        ui->m_DataForEveryLevel.usedVideoCount = c.videos;
        ui->m_DataForEveryLevel.usedGemCount = c.gems;
        // Opens a pause dialog above the kept offer, so the offer has to move to the end of the
        // host's children to be in front. It also happens before the allocation count is read,
        // since making that dialog may allocate.
        ui->SetStatus(GameUIStatus::Pause);
        const long long before = test_support::AllocationCount().load();
        ui->SetStatus(GameUIStatus::ChanceForContinue);
        Frames(1);
        EXPECT_EQ(test_support::AllocationCount().load() - before, 0) << "the death and its frame make nothing";
        const std::vector<std::string> open = Dialogs();
        ASSERT_FALSE(open.empty());
        EXPECT_EQ(open.back(), "ReviveDialog2") << "on top of the pause dialog";
        EXPECT_EQ(std::count(open.begin(), open.end(), "ReviveDialog2"), 1) << "no second copy";
        EXPECT_TRUE(kept->ActiveInHierarchy());
        EXPECT_EQ(offer->m_lbCountDownTime->text, "15") << "the countdown starts over";
        EXPECT_EQ(offer->m_ObjBtnFree->ActiveSelf(), c.advert);
        const float gemX = offer->m_ObjBtnGem->GetComponent<engine::RectTransform>()->anchoredPosition.x;
        // With the advert button hidden the gem button is centred at x = 0; with both shown it
        // stands to the side.
        EXPECT_EQ(gemX != 0, c.advert) << "the gem button moves to the middle alone";
        EXPECT_EQ(offer->m_lbGemPrice->text, std::to_string(c.price));
        // 15 less 4.5 s and the one frame already run leaves about 10.48, and the label rounds up
        // to 11.
        offer->Step(4.5f);
        EXPECT_EQ(offer->m_lbCountDownTime->text, "11");
        offer->Close();
        EXPECT_FALSE(kept->ActiveSelf()) << "closing hides the kept copy";
        // A destruction put off to the end of the frame would only show after a frame has passed.
        Frames(1);
        ASSERT_TRUE(kept.Get()) << "and keeps it";
    }
}

TEST_F(GameUITest, TrainRaceShowsADashAndEndlessTheBestScore) {
    ASSERT_NE(ui, nullptr);
    meta->IsTrainRacing = true;
    ui->SetTimeToBeatText();
    EXPECT_EQ(TextOf(ui->TimeToBeatTimeText), "-");
    // The train flag is still set, so this also shows that endless mode takes precedence over it.
    game->IsEndless = true;
    ui->SetTimeToBeatText();
    EXPECT_EQ(TextOf(ui->TimeToBeatTitleText), "最高分:");
    EXPECT_EQ(TextOf(ui->TimeToBeatTimeText), "0");
}

/// A sound controller whose two beeps are recognisable clips.
struct Beeps {
    // Two separate clip objects with the same content. They are told apart by which object is
    // played, not by how they sound.
    std::shared_ptr<engine::AudioClip> beep = TenSeconds();
    std::shared_ptr<engine::AudioClip> final = TenSeconds();
    SoundController* sound = nullptr;
    static std::shared_ptr<engine::AudioClip> TenSeconds() {
        std::string error;
        // 80000 samples in one channel at 8000 a second make ten seconds of silence. Clips that
        // ended sooner could drop out of the sources' lists and be missed by Count.
        return engine::AudioClip::FromSamples(std::vector<float>(8000 * 10), 1, 8000, error);
    }
    Beeps() {
        GameObject* o = GameObject::Create("SoundController");
        // The sound controller stays asleep until its clips are in place: index 0 for the ordinary
        // beep, index 1 for the final one.
        o->SetActive(false);
        sound = o->AddComponent<SoundController>();
        sound->CountdownClips.resize(2);
        sound->CountdownClips[0].Set(beep);
        sound->CountdownClips[1].Set(final);
        o->SetActive(true);
    }
    /// {ordinary, final} beeps played so far (the clips outlast the countdown).
    std::pair<int, int> Count() const {
        std::pair<int, int> n{0, 0};
        // Searches all effect sources, so the count does not depend on which of them a beep was
        // played on.
        for (const auto& s : sound->sfxSources)
            for (const auto& p : s->OneShots()) {
                // An entry with serial 0 is not counted as a played sound.
                if (p.serial == 0) continue;
                // The comparison gives 0 or 1, which is added to the count.
                n.first += p.clip == beep;
                n.second += p.clip == final;
            }
        return n;
    }
};

TEST_F(GameUITest, CountdownShowsEachNumberOnceWithABeepThenGo) {
    ASSERT_NE(ui, nullptr);
    Beeps beeps;
    ASSERT_TRUE(beeps.beep && beeps.final);
    ui->StartCountdown(3);
    struct Step {
        double at;  // seconds after the start
        const char* text;
        std::pair<int, int> beeps;
        // Fits twice the part of the second that is left, capped at 1: at 0.75 s that is 2 x 0.25
        // = 0.5, and at 3.8 s it is 2 x 0.2 = 0.4. A value of -1 means that the alpha is not
        // checked.
        float alpha;
    };
    // Full for the first half of each second, then fading.
    const Step steps[] = {
        {0.1, "3", {1, 0}, 1},   {0.75, "3", {1, 0}, 0.5},  {1.1, "2", {2, 0}, 1}, {2.1, "1", {3, 0}, 1},
        {3.1, "GO!", {3, 1}, 1}, {3.8, "GO!", {3, 1}, 0.4}, {4.1, "", {3, 1}, -1},
    };
    double now = 0;
    // Each number is sampled within its own second, and the beep counts are running totals. That
    // the total stays the same between 0.1 s and 0.75 s shows that a number beeps once and not in
    // every frame.
    for (const Step& s : steps) {
        Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(TextOf(ui->CountdownText), s.text);
        EXPECT_EQ(beeps.Count(), s.beeps);
        if (s.alpha >= 0) {
            EXPECT_NEAR(ui->CountdownText->color.a, s.alpha, 0.05f);
        }
    }
    EXPECT_FALSE(ui->isCountdownOn);
}

TEST_F(GameUITest, PauseFreezesTheCountdownAndContinueResumesIt) {
    ASSERT_NE(ui, nullptr);
    ui->StartCountdown(3);
    Seconds(1.2);
    ASSERT_EQ(TextOf(ui->CountdownText), "2");
    ui->PausePressed();
    // Pausing sets the time scale to 0, so frames go on while the timer stands still. The five
    // seconds below would otherwise carry the countdown past its end.
    const float left = ui->countDownTimer;
    Seconds(5);
    EXPECT_EQ(ui->countDownTimer, left);
    EXPECT_EQ(TextOf(ui->CountdownText), "2");
    ui->ContinuePressed();
    // 1.2 s before the pause and 1 s after it make 2.2 s of countdown, which lies in the second of
    // the 1.
    Seconds(1);
    EXPECT_EQ(TextOf(ui->CountdownText), "1");
}

TEST_F(GameUITest, RestartDuringThreeSkipsTheFirstNumber) {
    ASSERT_NE(ui, nullptr);
    Beeps beeps;
    ui->StartCountdown(3);
    Seconds(0.5);
    ASSERT_EQ(TextOf(ui->CountdownText), "3");
    // Stopping clears the text but keeps the number announced last. The new countdown's 3
    // therefore counts as announced already and brings neither text nor beep.
    ui->StopCountdown();
    ui->StartCountdown(3);  // the remembered number is still 3
    Seconds(0.5);
    EXPECT_EQ(TextOf(ui->CountdownText), "") << "the first second shows no number";
    EXPECT_EQ(beeps.Count(), std::make_pair(1, 0));
    // 1.1 s into the new countdown the number changes to 2, which differs from the remembered one,
    // so text and beep return. The total of two is the first countdown's 3 and this 2.
    Seconds(0.6);
    EXPECT_EQ(TextOf(ui->CountdownText), "2");
    EXPECT_EQ(beeps.Count(), std::make_pair(2, 0));
}

TEST_F(GameUITest, FlipLinesGoToTheFeed) {
    ASSERT_NE(ui, nullptr);
    struct Case {
        bool endless, back;
        int degree;
        const char* line;
    };
    // A single flip has no multiplier, and more flips add an X with their number. Endless mode
    // shows points in its place: 10 for one flip and 15 for two.
    const Case cases[] = {
        {false, false, 1, "前空翻"},   {false, true, 2, "后空翻 X2"},  {false, false, 3, "前空翻 X3"},
        {true, true, 1, "后空翻 +10"}, {true, false, 2, "前空翻 +15"},
    };
    // A new line goes to the top of the feed, so this one label is enough to read each message as
    // it arrives.
    auto* top = GameObject::Find("Line0")->GetComponent<engine::Text>();
    for (const Case& c : cases) {
        game->IsEndless = c.endless;
        ui->SetFlipText(c.back, c.degree);
        EXPECT_EQ(top->text, c.line);
    }
    ui->SetCheckpointText();
    EXPECT_EQ(top->text, "复活点");
    ui->SetTrainRaceText();
    EXPECT_EQ(top->text, "火车竞速!");
}

TEST_F(GameUITest, LevelBannerNamesTheLevelByMode) {
    ASSERT_NE(ui, nullptr);
    auto* title = GameObject::Find("BannerTitle")->GetComponent<engine::Text>();
    auto* message = GameObject::Find("BannerMessage")->GetComponent<engine::Text>();
    game->IsEvent = true;
    ui->ShowLevelNameAtStart();
    EXPECT_EQ(title->text, "每日挑战");
    // The empty text is the expected result for a level whose name cannot be found.
    EXPECT_EQ(message->text, "") << "no level table here: no name, and no empty quotes either";
}

TEST_F(GameUITest, CupBannerNamesTheCupAndTheRound) {
    ASSERT_NE(ui, nullptr);
    auto cup = std::make_shared<CupDataSO>();
    cup->CupName = "日落杯";
    cup->levelIDsInCup = {4, 8, 15};
    auto cups = std::make_shared<CupDataHandlerSO>();
    cups->CupDatasArray.emplace_back(cup);
    game->cupDataHandler.Set(cups);
    game->IsCup = true;
    // The level index counts from 0 and the banner counts rounds from 1, so index 1 reads as round
    // 2.
    game->CurrentCupLevelIndex = 1;
    ui->ShowLevelNameAtStart();
    EXPECT_EQ(GameObject::Find("BannerTitle")->GetComponent<engine::Text>()->text, "日落杯 - 第2轮");
}

TEST_F(GameUITest, PedalsFollowTheMouseAndTouches) {
    ASSERT_NE(ui, nullptr);
    ui->SetStatus(GameUIStatus::Controls);
    Frames(1);
    engine::Input::SetMouseButton(0, true, CentreOf("BtnGas"));
    // A press takes effect when the next frame handles the input, so each change is followed by
    // one frame before the flags are read.
    Frames(1);
    // The field is what the pedal itself has set, while the function is the question other code
    // asks; both have to agree for a held mouse button.
    EXPECT_TRUE(InputController::isGasDown);
    EXPECT_TRUE(InputController::IsGasDown()) << "the held mouse counts as a touch";
    engine::Input::SetMouseButton(0, false, CentreOf("BtnGas"));
    Frames(1);
    EXPECT_FALSE(InputController::isGasDown);

    // Two thumbs: brake and a flip at once, released one after the other.
    engine::Input::TouchDown(0, CentreOf("BtnBrake"));
    // The numbers 0 and 1 tell the two fingers apart, and each finger holds its own control.
    engine::Input::TouchDown(1, CentreOf("BtnFlipForward"));
    Frames(1);
    EXPECT_TRUE(InputController::IsBrakeDown());
    EXPECT_TRUE(InputController::IsFlipForwardDown());
    EXPECT_FALSE(InputController::isFlipBackwardDown);
    // Lifting the second finger must release the flip alone, while the brake stays held by the
    // first.
    engine::Input::TouchUp(1, CentreOf("BtnFlipForward"));
    Frames(1);
    EXPECT_TRUE(InputController::isBrakeDown);
    EXPECT_FALSE(InputController::isFlipForwardDown);
    engine::Input::TouchUp(0, CentreOf("BtnBrake"));
    Frames(1);
    EXPECT_FALSE(InputController::isBrakeDown);
}

TEST_F(GameUITest, EscapeAndThePauseButtonOpenThePauseDialog) {
    ASSERT_NE(ui, nullptr);
    ui->SetStatus(GameUIStatus::Empty);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(Dialogs().empty()) << "no pause without the controls";
    // The key is let go and a frame is run before the next press, so that the second press is a
    // new one and not the first still being held.
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    ui->SetStatus(GameUIStatus::Controls);
    Frames(1);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frames(1);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"PauseDialog"});
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    engine::Input::SetKey(engine::KeyCode::Escape, false);

    // The dialog is removed by hand, so the screen is told to continue by a direct call, which
    // puts the time scale back to 1.
    CloseDialogs();
    ui->ContinuePressed();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // The controls have come back with the change of status; a frame passes before the button is
    // clicked.
    Frames(1);
    ASSERT_TRUE(engine::UiAutomation::Click("BtnPause"));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"PauseDialog"});
    EXPECT_FALSE(engine::UiAutomation::IsClickable("BtnPause")) << "the controls are down while paused";
}

TEST_F(GameUITest, TaskNotificationsShowOneAtATimeInArrivalOrder) {
    ASSERT_NE(ui, nullptr);
    GameObject* root = world->CreateDormant("Note", world->TemplateScene(), nullptr, true);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Text>();
    // Puts a bare template in place whose text sits on its root, where the loop below reads it.
    ui->TaskCompletedNotification.Set(std::make_shared<engine::Template>(root));
    ui->NotifyOnTaskCompleted("a");
    ui->NotifyOnTaskCompleted("b");
    ui->NotifyOnTaskCompleted("c");
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // The first notification shows at once and the other two wait, so each round starts with
        // exactly one current object.
        GameObject* note = ui->currentNotificationTask.Get();
        ASSERT_NE(note, nullptr);
        shown.push_back(note->GetComponent<engine::Text>()->text);
        // The notification asks for the next one as it goes away.
        ui->NotifyFromQueue();
        // If the current object is still this one, the queue had nothing left. It is cleared so
        // that the last round ends with none showing.
        if (ui->currentNotificationTask.Get() == note) ui->currentNotificationTask = nullptr;
        engine::World::Current().DestroyImmediate(note);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ui->currentNotificationTask.Get(), nullptr);
}

/// The level's own notification is made at level start and shown again for each task, queued ones included: each
/// plays through its animation, and a task done after the last went away reuses it once more.
TEST_F(GameUITest, TaskNotificationsReuseTheOneMadeAtLevelStart) {
    ASSERT_NE(ui, nullptr);
    GameObject* kept = ui->preparedNotification.Get();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->ActiveSelf()) << "hidden until a task is done";
    // Follows one notification until it hides or its label changes to the next text. Because of
    // that second condition the first of two queued tasks ends properly although the shared object
    // stays in use.
    auto playOut = [&](const std::string& expected) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(ui->currentNotificationTask.Get(), kept);
        EXPECT_TRUE(kept->ActiveSelf());
        // The label is held by reference, so the loop sees a new text as soon as it is written.
        const std::string& text = kept->GetComponentInChildren<engine::Text>(true)->text;
        EXPECT_EQ(text, expected);
        int frames = 0;
        while (frames < 600 && kept->ActiveSelf() && text == expected) {
            Frames(1);
            ++frames;
        }
        // More than 120 frames, or two seconds, shows that a reused object plays its animation
        // again from the start and does not pick it up near its end. The limit of 600 stops a
        // notification that stays up.
        EXPECT_GT(frames, 120) << "its animation played from the start";
        EXPECT_LT(frames, 600) << "and ended";
    };
    ui->NotifyOnTaskCompleted("first");
    ui->NotifyOnTaskCompleted("queued");
    playOut("first");
    playOut("queued");
    EXPECT_FALSE(kept->ActiveSelf());
    EXPECT_EQ(ui->currentNotificationTask.Get(), nullptr);
    ui->NotifyOnTaskCompleted("later");
    playOut("later");
    // The same object has now served three tasks, the last of them after it had already gone away
    // once.
    EXPECT_EQ(ui->preparedNotification.Get(), kept) << "never destroyed";
    EXPECT_FALSE(kept->ActiveSelf());
}

/// A task done while another's notification shows waits in a queue whose texts keep their storage: queueing and
/// taking the next allocate nothing, the order stays, and more waiting than the queue was made for still shows all.
TEST_F(GameUITest, TaskNotificationsQueuedWhileOneShowsAllocateNothing) {
    ASSERT_NE(ui, nullptr);
    GameObject* kept = ui->preparedNotification.Get();
    ASSERT_NE(kept, nullptr);
    const std::string& label = kept->GetComponentInChildren<engine::Text>(true)->text;
    // Shown once first, as a level's animators have room already: this small world's grow on the first.
    ui->NotifyOnTaskCompleted("warm");
    // Puts the notification away by hand, as the end of its animation would: hidden, and no longer
    // the current one.
    kept->SetActive(false);
    ui->currentNotificationTask = nullptr;
    Frames(1);
    // The short queue has to be tried first, because the long one may make it grow, and room
    // gained that way would hide an allocation in the case that must have none.
    for (const int waiting : {3, 9}) {
        SCOPED_TRACE(waiting);
        std::vector<std::string> texts, shown;
        // One text more than the number waiting, since the first is shown straight away. The texts
        // are longer than what a string can usually hold within itself, so a copy into a string
        // without storage would allocate.
        for (int i = 0; i <= waiting; ++i) texts.push_back("Collect 250 coins in one run, task " + std::to_string(i));
        shown.reserve(texts.size());
        long long made = 0;
        // Adds up the allocations of the given step alone, so the test's own lists and messages do
        // not count.
        const auto counted = [&](auto&& step) {
            const long long before = test_support::AllocationCount().load();
            step();
            made += test_support::AllocationCount().load() - before;
        };
        for (const std::string& t : texts) counted([&] { ui->NotifyOnTaskCompleted(t); });
        shown.push_back(label);
        for (int i = 0; i < waiting; ++i) {
            // Gone as its animation ends, a frame before the next is asked for.
            kept->SetActive(false);
            // With no current notification and the object hidden, the call below is free to show
            // the next text on the same object.
            ui->currentNotificationTask = nullptr;
            Frames(1);
            counted([&] { ui->NotifyFromQueue(); });
            ASSERT_EQ(ui->currentNotificationTask.Get(), kept);
            shown.push_back(label);
        }
        // Nine waiting texts may make the queue grow, so for them only the order and completeness
        // are checked.
        if (waiting <= 3) {
            EXPECT_EQ(made, 0) << "the queue made at level start holds them";
        }
        EXPECT_EQ(shown, texts);
        kept->SetActive(false);
        ui->currentNotificationTask = nullptr;
    }
}

/// The screen fits landscape phones and desktop windows, controls up.
TEST_F(GameUITest, LayoutFitsPhonesAndDesktopWindows) {
    ASSERT_NE(ui, nullptr);
    const std::pair<int, int> screens[] = {{1920, 1080}, {2340, 1080}, {1280, 720}, {1024, 768}, {2400, 1080}};
    ui->SetStatus(GameUIStatus::Controls);
    for (const auto& [w, h] : screens) {
        // The frame after the change of size lets the canvas lay itself out again before the
        // corners are read.
        engine::UiScreen::SetSize(w, h);
        Frames(1);
        std::vector<engine::RectTransform*> rects;
        ui->gameObject().GetComponentsInChildren(rects);
        std::vector<engine::Rect> buttons;
        for (engine::RectTransform* rt : rects) {
            // Hidden panels are left out: they may overlap the controls or lie outside the screen
            // without being seen.
            if (!rt->gameObject().ActiveInHierarchy()) continue;
            engine::Vector3 c[4];
            rt->GetWorldCorners(c);
            const std::string name = std::to_string(w) + "x" + std::to_string(h) + " " + rt->gameObject().Name();
            // Corner 0 is taken as the lower left and corner 2 as the upper right, which holds for
            // rectangles that are not rotated.
            EXPECT_GE(c[0].x, -0.5f) << name;
            EXPECT_GE(c[0].y, -0.5f) << name;
            EXPECT_LE(c[2].x, w + 0.5f) << name;
            EXPECT_LE(c[2].y, h + 0.5f) << name;
            if (rt->gameObject().Name().starts_with("Btn")) {
                const engine::Rect box = engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
                // A thumb needs at least a centimetre or so: 7% of the screen height.
                EXPECT_GE(box.height, 0.07f * static_cast<float>(h)) << name;
                // Each button is compared with those found before it, so every pair is checked
                // once. Two controls that overlap would leave it unclear which one a thumb
                // presses.
                for (const engine::Rect& other : buttons) EXPECT_FALSE(box.Overlaps(other)) << name;
                buttons.push_back(box);
            }
        }
        // Buttons are recognised by how their names begin, so a renamed or hidden one would drop
        // out of the checks unnoticed without this count.
        EXPECT_EQ(buttons.size(), 5u);
    }
}

}  // namespace
