#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Makes the store panel, authored as a template, under this object when it
/// is created, and hands it to the game manager as its Store: hidden until
/// the game opens the store.
class StorePanelLoader : public engine::Behaviour {
public:
    static void Describe(engine::Fields<StorePanelLoader>& f);

    engine::AssetRef<engine::Template> panelTemplate;

protected:
    void Awake() override;
    /// The game manager may come later than this object; it gets the panel then.
    void Start() override;

private:
    void HandOver();

    engine::Ref<engine::GameObject> panel_;
};
