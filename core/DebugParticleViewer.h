#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// Takes the developer from the main menu to the effect viewer's scene and
/// back. The debug panel's copy opens it; the viewer scene's own copy closes
/// the loading screen once the scene is in and brings the menu back.
class DebugParticleViewer : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DebugParticleViewer>& f) {
        f("sceneName", &DebugParticleViewer::sceneName)("closesLoadingScreen",
                                                        &DebugParticleViewer::closesLoadingScreen);
        f.Method("Open", &DebugParticleViewer::Open);
        f.Method("Close", &DebugParticleViewer::Close);
    }

    std::string sceneName = "ParticleViewer";
    /// Set on the copy inside the viewer scene: no car will close the loading screen there.
    bool closesLoadingScreen = false;

    void Open();
    void Close();

protected:
    void Start() override;
};
