#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// The game's version as the menu shows it; the text is authored with the screen.
class VersionText : public engine::Behaviour {
public:
    static void Describe(engine::Fields<VersionText>& f);

    /// The last created one.
    static VersionText* Instance;

    engine::Ref<engine::Text> _text;

    /// What the text shows now; "" without a text.
    std::string GetVersionString() const;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;
};
