/*
 * Saves the screen to a numbered PNG when S is pressed. TakeScreenShot reserves a file through
 * ScreenshotFiles::Next and hands the capture a callback that writes it, so the number is used up
 * even if writing fails.
 */
#include "core/ScreenShots.h"

#include <string>

#include "core/IRenderCapture.h"
#include "core/OptionsHelper.h"
#include "core/ScreenshotFiles.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"

void ScreenShots::Start() { mCurrentScreenshotNumber = OptionsHelper::GetInt(ScreenshotFiles::NumberKey, 0); }

void ScreenShots::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) TakeScreenShot();
}

void ScreenShots::TakeScreenShot() {
    IRenderCapture* capture = IRenderCapture::Instance;
    if (!capture) {
        engine::Log::Warning("ScreenShots: no window, so no screenshot");
        return;
    }
    const std::filesystem::path file = ScreenshotFiles::Next();
    // Next has just moved the stored number on, so the shown field is read again.
    mCurrentScreenshotNumber = OptionsHelper::GetInt(ScreenshotFiles::NumberKey, 0);
    if (file.empty()) return;
    // The path is copied into the callback, and the capture service is looked up again there, as
    // the window may have gone by then.
    capture->CaptureScreen([file](const engine::Texture2D& screen) {
        std::string error;
        IRenderCapture* writer = IRenderCapture::Instance;
        if (!writer || !writer->WritePng(file.string(), screen, error)) {
            engine::Log::Error("ScreenShots: " + (writer ? error : std::string("no window")));
            return;
        }
        engine::Log::Info("Screenshot " + file.string());
    });
}
