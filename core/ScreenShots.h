#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// A developer's screenshot key: S saves the screen as the frame shows it
/// (the UI included) to the next ScreenshotFiles file.
class ScreenShots : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ScreenShots>& f) {
        f("portraitModeOn", &ScreenShots::portraitModeOn);
        f.Method("TakeScreenShot", &ScreenShots::TakeScreenShot);
    }

    /// The shape the pictures are meant for; the window is left as the player sized it.
    bool portraitModeOn = false;
    /// The number the next picture gets.
    int mCurrentScreenshotNumber = 0;

    void TakeScreenShot();

protected:
    void Start() override;
    void Update() override;
};
