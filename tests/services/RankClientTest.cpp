// The rank clients: the endless board's rows over a recycled list, its
// cache on an injected clock, the event places, and each failure of a
// request ending cleanly with the board askable again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/OptionsHelper.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/EndlessRankItemUI.h"
#include "services/EndlessRankManager.h"
#include "services/EventRankManager.h"
#include "services/OnlineTestSupport.h"
#include "support/ScriptedServer.h"

namespace {

using Common::EndlessRankItemUI;
using Common::EndlessRankManager;
using Common::RankState;
using nlohmann::json;
using onlinetest::OnlineFixture;
using test_support::ScriptedServer;

// A login reply that the gate accepts. Code 100 means success to these clients; a board reply with
// code 7 counts as a failure below.
const char* const kLogin = R"({"code":100,"dbData":{"beta":0,"dataVersion":0,"gameData":{}}})";

// Builds the body of an endless-board reply. Each row is a pair of name and score, best first:
// ["p1",10000], ["p2",9999] and so on. Starting from an empty array keeps `top` a list even with
// no rows.
std::string Board(int selfRank, int rows) {
    json top = json::array();
    for (int i = 0; i < rows; ++i) top.push_back({"p" + std::to_string(i + 1), 10000 - i});
    return json{{"code", 100}, {"selfRank", selfRank}, {"top", top}}.dump();
}

// Adds a hand-built board to the online world. Tests can feed it replies directly through
// OnRankReply or let it ask a scripted server.
class RankClientTest : public ::testing::Test, public OnlineFixture {
protected:
    engine::GameObject* Child(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = world->CreateObject(name);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }
    /// The board's panel built as the menu holds it: state panels, a content and a row template.
    EndlessRankManager& MakeBoard() {
        engine::GameObject* panel = world->CreateObject("EndlessPanel");
        // Inactive until every reference is set, because activating the panel starts the first
        // request and uses the clock and the state panels.
        panel->SetActive(false);
        panel->AddComponent<engine::RectTransform>();
        board = panel->AddComponent<EndlessRankManager>();
        board->unlockColumn = 0;
        board->nowMs = [this] { return clock; };
        board->m_ObjEndlessMainMenu = panel;
        for (auto* slot : {&board->m_ObjLoading, &board->m_ObjLoadSuccess, &board->m_ObjLoadFailed})
            *slot = Child("State", panel);
        engine::GameObject* content = Child("Content", panel);
        board->m_rtScrollViewContent = content->AddComponent<engine::RectTransform>();
        engine::GameObject* label = Child("MyRank", panel);
        label->AddComponent<engine::RectTransform>();
        board->m_lbMyRank = label->AddComponent<engine::Text>();
        engine::GameObject* item = Child("Item", content);
        item->AddComponent<engine::RectTransform>();
        auto* row = item->AddComponent<EndlessRankItemUI>();
        row->m_imgBg = item->AddComponent<engine::Image>();
        for (auto* slot : {&row->m_lbRank, &row->m_lbName, &row->m_lbScore}) {
            engine::GameObject* t = Child("Text", item);
            t->AddComponent<engine::RectTransform>();
            *slot = t->AddComponent<engine::Text>();
        }
        // The template itself stays hidden; the rows on show are other objects, which ShownRows
        // lists.
        item->SetActive(false);
        board->m_pfItem = item;
        panel->SetActive(true);
        return *board;
    }
    // Keeps the order of ShownRows, so comparing with Range also checks that the rows run from top
    // to bottom.
    std::vector<int> ShownIndexes() const {
        std::vector<int> out;
        for (const EndlessRankItemUI* row : board->ShownRows()) out.push_back(row->Index());
        return out;
    }
    float ContentY() const { return board->m_rtScrollViewContent->anchoredPosition.y; }

    // Owned by the world. After NewSession it points into the old world until MakeBoard runs
    // again.
    EndlessRankManager* board = nullptr;
    // Milliseconds, read by the board through `nowMs`. Tests move it by hand, so no test has to
    // wait for the cache to expire.
    double clock = 1.0e12;
};

// Both ends are included; Range(0, 10) has eleven entries.
std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

// Rows are 60 high and the list opens a little above the player. Rank 50 begins at rank 46, which
// is index 45, so the content moves to 45 * 60 = 2700. Near the end the start is held back so that
// nine rows remain: of 100 rows that is rank 92, index 91 and 5460. A rank past the list opens at
// the same place, and -1 counts as unranked and opens at the top.
TEST_F(RankClientTest, TheListStartsAroundThePlayersPlace) {
    struct Case {
        int selfRank, rows;
        std::vector<int> shown;
        float contentY;
        std::string label;
    };
    const Case cases[] = {
        {3, 100, Range(0, 10), 0, "我的排名:3"},
        {50, 100, Range(45, 55), 2700, "我的排名:50"},
        {98, 100, Range(91, 99), 5460, "我的排名:98"},
        {200, 100, Range(91, 99), 5460, "我的排名:200"},
        {-1, 5, Range(0, 4), 0, "未上榜"},
    };
    MakeBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " of " + std::to_string(c.rows));
        // One board takes all the replies in turn, so each case also checks that nothing of the
        // previous list is left over.
        board->OnRankReply(true, Board(c.selfRank, c.rows));
        EXPECT_EQ(board->State(), RankState::LoadSuccess);
        EXPECT_EQ(ShownIndexes(), c.shown);
        EXPECT_FLOAT_EQ(ContentY(), c.contentY);
        EXPECT_FLOAT_EQ(board->m_rtScrollViewContent->sizeDelta.y, 60.f * c.rows);
        EXPECT_EQ(board->m_lbMyRank->text, c.label);
        for (const EndlessRankItemUI* row : board->ShownRows()) {
            // The background marks the player's own row, where index + 1 equals the rank. With
            // rank 200 or -1 no row is marked.
            EXPECT_EQ(row->m_imgBg->Enabled(), row->Index() + 1 == c.selfRank) << row->Index();
            EXPECT_EQ(row->m_lbName->text, "p" + std::to_string(row->Index() + 1));
        }
    }
    // Five lists have been shown by now, so staying within the limit means the row objects were
    // reused.
    EXPECT_LE(board->RowObjects(), EndlessRankManager::kMaxCountInSV);
    EXPECT_EQ(EndlessRankManager::CalBeginRank(50, 100), 46);
    EXPECT_EQ(EndlessRankManager::CalBeginRank(98, 100), 92);
}

// Scrolls by small and large steps and compares the rows with what the view must cover. Row
// objects are reused, so both their indexes and their positions have to follow.
TEST_F(RankClientTest, ScrollingFillsTheViewWithAtMostElevenRows) {
    MakeBoard();
    board->OnRankReply(true, Board(3, 100));
    // Slow drags, then jumps of many rows in one event: the view is always covered.
    for (float y : {10.f, 70.f, 130.f, 200.f, 1500.f, 5400.f, 5940.f, 3000.f, 0.f, 2999.f}) {
        SCOPED_TRACE(y);
        board->m_rtScrollViewContent->anchoredPosition = {0, y};
        board->CB_ScrollViewValueChanged();
        const std::vector<int> shown = ShownIndexes();
        ASSERT_LE(shown.size(), 11u);
        // The view is nine rows high, 540 units. At y = 130 it runs from row 2 to (130 + 540) / 60
        // = row 11, ten rows counting the partly visible ones; at 5940 only row 99 is left.
        const int top = static_cast<int>(y / 60), bottom = std::min(99, static_cast<int>((y + 9 * 60) / 60));
        for (int i = top; i <= bottom; ++i) EXPECT_NE(std::find(shown.begin(), shown.end(), i), shown.end()) << i;
        for (EndlessRankItemUI* row : board->ShownRows())
            EXPECT_FLOAT_EQ(row->RT()->anchoredPosition.y, -60.f * row->Index());
    }
    EXPECT_LE(board->RowObjects(), 11);

    board->OnRankReply(true, Board(-1, 8));
    const std::vector<int> before = ShownIndexes();
    board->m_rtScrollViewContent->anchoredPosition = {0, 120};
    board->CB_ScrollViewValueChanged();
    EXPECT_EQ(ShownIndexes(), before) << "eight rows never scroll";
}

// The board is kept for 180 seconds on the injected clock. At 179 seconds the held rows are shown
// without a request, at 181 a new one goes out. An upload sets ForceReqRankData, so the next check
// asks again although the board is fresh, and that request clears the flag.
TEST_F(RankClientTest, AHeldBoardIsShownAgainFor180SecondsAndAnUploadForcesANewOne) {
    ScriptedServer server;
    server.Script("endlessRank", {200, Board(2, 20)});
    server.Script("loginPost", {200, kLogin});
    MakeGate(server.Url());
    ASSERT_TRUE(RunUntil([] { return Common::NetChecker::Instance->loginSuccess; }));
    MakeBoard();  // opening the panel asks once
    const auto requests = [&] { return server.Bodies("endlessRank").size(); };
    ASSERT_TRUE(RunUntil([&] { return board->State() == RankState::LoadSuccess; }));
    EXPECT_EQ(requests(), 1u);
    clock += 179000;
    board->OnCheckRank();
    // Gives an unwanted request a few frames to go out before the count is checked.
    Frames(3);
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(ShownIndexes(), Range(0, 10));
    clock += 2000;
    board->OnCheckRank();
    // The state may still be LoadSuccess from the board before, so the wait also needs the request
    // count to rise.
    ASSERT_TRUE(RunUntil([&] { return requests() == 2u && board->State() == RankState::LoadSuccess; }));
    board->UploadScore(5000);
    board->OnCheckRank();
    ASSERT_TRUE(RunUntil([&] { return requests() == 3u && board->State() == RankState::LoadSuccess; }));
    EXPECT_FALSE(board->ForceReqRankData);
    // The upload and the new board go out side by side; either may land first.
    ASSERT_TRUE(RunUntil([&] { return server.Bodies("uploadEndlessRank").size() == 1u; }));
    const auto uploads = server.Bodies("uploadEndlessRank");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(json::parse(uploads[0])["score"], 5000);
}

// Each row breaks the request in another way, from a refused connection to valid JSON of the wrong
// shape, and all must end in LoadFailed with no rows shown. A retry against a good answer must
// then fill the list.
TEST_F(RankClientTest, EveryFailureEndsCleanlyAndTheBoardCanBeAskedAgain) {
    struct Knob {
        const char* name;
        ScriptedServer::Answer answer;
        bool refused = false;
    };
    const Knob knobs[] = {
        {"code 7", {200, R"({"code":7,"selfRank":1,"top":[]})"}},
        {"HTTP 500", {500, R"({"code":100})"}},
        {"not JSON", {200, "<html>"}},
        {"a row of the wrong form", {200, R"({"code":100,"selfRank":1,"top":[["a"]]})"}},
        {"past the time-out", {200, Board(1, 3), onlinetest::kTimeOutMs + 800}},
        {"refused", {}, true},
    };
    for (const Knob& k : knobs) {
        SCOPED_TRACE(k.name);
        // A new world for each failure, so that no held board or login carries over from the one
        // before.
        NewSession();
        ScriptedServer server;
        server.Script("endlessRank", k.answer);
        const std::string url =
            k.refused ? "http://127.0.0.1:" + std::to_string(engine::test::LoopbackHttpServer::RefusingPort())
                      : server.Url();
        // Offline after a failed login: the same account plays on, the boards are still asked.
        OptionsHelper::SetLoginUserId(engine::DeviceIdentity::UniqueIdentifier());
        // No login answer is scripted, so the login fails. The stored user id matches this device,
        // which lets the gate report success offline and the board go on to ask.
        Common::NetChecker& gate = MakeGate(url);
        ASSERT_TRUE(RunUntil([&] { return gate.loginSuccess; }));
        MakeBoard();
        ASSERT_TRUE(RunUntil([&] { return board->State() == RankState::LoadFailed; }));
        EXPECT_TRUE(board->ShownRows().empty());
        // Nothing listens at the refusing address, so a retry could not succeed there.
        if (k.refused) continue;
        server.Script("endlessRank", {200, Board(1, 3)});
        board->Btn_Retry();
        ASSERT_TRUE(RunUntil([&] { return board->State() == RankState::LoadSuccess; }));
        EXPECT_EQ(ShownIndexes(), Range(0, 2));
    }
}

// Keeps every item it is given, so the length of the list tells how often the card was updated.
class Card final : public Common::IEventRankCard {
public:
    void UpdateRank(const Common::EventRankItem& item) override { items.push_back(item); }
    std::vector<Common::EventRankItem> items;
};

// The answer holds one entry for each requested level, handed to the cards in order. A reply with
// fewer entries than levels is refused as a whole, so no card gets a place that belongs to
// another.
TEST_F(RankClientTest, EventPlacesGoToTheCardsAndTwoEntriesAreAFailure) {
    ScriptedServer server;
    server.Script("dailyRank", {200, R"({"code":100,"rank":[{"win":3,"fail":1,"selfRank":2},
        {"win":0,"fail":0,"selfRank":0},{"win":5,"fail":5,"selfRank":-1}]})"});
    server.Script("loginPost", {200, kLogin});
    MakeGate(server.Url());
    ASSERT_TRUE(RunUntil([] { return Common::NetChecker::Instance->loginSuccess; }));
    auto* events = world->CreateObject("Events")->AddComponent<Common::EventRankManager>();
    // Captured by reference below, so assigning to it moves the time the manager sees.
    double now = 0;
    events->nowMs = [&] { return now; };
    Card cards[3];
    for (int k = 0; k < 3; ++k) events->SetCard(k, &cards[k]);
    // 1 February 2027 at 06:59 local still belongs to the event day of 31 January.
    now = 1801465140000.0;  // 2027-02-01 06:59:00
    events->OnCheckRank({0, 1, 2});
    ASSERT_TRUE(RunUntil([&] { return events->State() == RankState::LoadSuccess; }));
    const json body = json::parse(server.Bodies("dailyRank").at(0));
    EXPECT_EQ(body["matchId"].size(), 3u);
    for (const auto& id : body["matchId"]) EXPECT_TRUE(id.get<std::string>().starts_with("20270131@")) << id;
    // The expected values are in the order rank, wins, fails, unlike the reply, which names wins
    // first.
    EXPECT_EQ(cards[0].items, std::vector<Common::EventRankItem>({{2, 3, 1}}));
    EXPECT_EQ(cards[2].items, std::vector<Common::EventRankItem>({{-1, 5, 5}}));
    // The event day changes at 07:00 local time. One minute after 06:59 the same call gives 1
    // February, followed by @ and the number passed in.
    EXPECT_EQ(Common::EventRankManager::GetEventMatchId(7, now + 60000), "20270201@7");

    server.Script("dailyRank", {200, R"({"code":100,"rank":[{"win":1,"fail":1,"selfRank":1},
        {"win":1,"fail":1,"selfRank":1}]})"});
    // Asks again although places were just loaded and the clock has not moved.
    events->ForceReqRankData = true;
    events->OnCheckRank({0, 1, 2});
    ASSERT_TRUE(RunUntil([&] { return events->State() == RankState::LoadFailed; }));
    EXPECT_EQ(cards[0].items.size(), 1u) << "the cards keep what they showed";
    // No frame runs after this call: it returns at once and leaves the state as the failure before
    // set it.
    events->OnCheckRank({0, 1});
    EXPECT_EQ(events->State(), RankState::LoadFailed) << "a schedule without three levels asks nothing";
}

}  // namespace
