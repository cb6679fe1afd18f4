#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
class Transform;
class GameObject;
}  // namespace engine

namespace Common {

/// A dialog with a title, a message and two buttons; each button runs its
/// action (when set) and closes the dialog. Its panel pops in when it opens.
class BasicDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BasicDialog>& f);

    engine::Ref<engine::GameObject> m_tContent;
    engine::Ref<engine::Text> m_lbTitle;
    engine::Ref<engine::Text> m_lbContent;
    engine::Ref<engine::Text> m_lbBtnLeft;
    engine::Ref<engine::Text> m_lbBtnRight;
    std::function<void()> m_LeftBtnAction;
    std::function<void()> m_RightBtnAction;

    void SetupWindowUI(const std::string& title, const std::string& content, const std::string& leftBtnText,
                       const std::string& rightBtnText);
    void SetupActions(std::function<void()> leftBtnAction, std::function<void()> rightBtnAction);
    void Btn_Left();
    void Btn_Right();

protected:
    void Awake() override;
    void Start() override;

private:
    void Close();
};

}  // namespace Common
