#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// A small information dialog: a topic, a text and one button.
class InfoDialogUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<InfoDialogUI>& f);

    engine::Ref<engine::Text> TopicText;
    engine::Ref<engine::Text> InfoText;
    bool ShouldDestroyDialogOnButtonClick = true;
    std::function<void()> ButtonCallBack;

    void SetInfoDialog(const std::string& topic, const std::string& info, std::function<void()> buttonCallback);
    void OnInfoButtonClicked();
};
