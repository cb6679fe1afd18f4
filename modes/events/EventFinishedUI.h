#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Common {
class MyBtnLayout;
}

/// The dialog after an event race: winner and loser side by side (names,
/// flags, car pictures, times, the difference), then continue after a win or
/// home and replay after a loss. It uploads the race to the daily board.
class EventFinishedUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EventFinishedUI>& f);

    engine::Ref<engine::Text> LevelNameText;
    engine::Ref<engine::Text> WinnerNameText;
    engine::Ref<engine::Text> LoserNameText;
    engine::Ref<engine::Text> WinnerDeltaTimeText;
    engine::Ref<engine::Text> WinnerTimeText;
    engine::Ref<engine::Text> LoserTimeText;
    engine::Ref<engine::Text> LoserDeltaTimeText;
    engine::Ref<engine::Image> WinnerFlag;
    engine::Ref<engine::Image> LoserFlag;
    engine::Ref<engine::Image> WinnerCar;
    engine::Ref<engine::Image> LoserCar;
    std::vector<engine::Ref<engine::GameObject>> activeOnlyAfterWin;
    std::vector<engine::Ref<engine::GameObject>> activeOnlyAfterLoss;
    engine::Ref<Common::MyBtnLayout> m_MyBtnLayout;
    engine::Ref<engine::GameObject> m_ObjBtnHome;
    engine::Ref<engine::GameObject> m_ObjBtnReplay;
    engine::Ref<engine::GameObject> m_ObjBtnContinue;

    void SetEventUI();
    void Btn_Home();
    void Btn_Continue();
    void Btn_Replay();
    void Close();

protected:
    void Start() override;
};
