#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
}

/// Brings up the dialog host (canvas, dialog host, template registry,
/// toasts) from its template when none exists yet; the host then stays
/// across scene changes, as the login dialogs need it before the menus load.
class DialogHostLoader : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DialogHostLoader>& f);

    engine::AssetRef<engine::Template> hostTemplate;
    bool persistent = true;

    /// The host made now, or null when one existed or there is no template.
    engine::GameObject* EnsureHost();

protected:
    void Awake() override { EnsureHost(); }
};
