/*
 * Asks for one car picture as soon as the photo component exists and writes it to a file in the
 * callback. Update and the callback share State: done ends the run, and status stays 1 unless the
 * PNG was written.
 */
#include "app/PhotoRun.h"

#include <utility>

#include "core/IRenderCapture.h"
#include "core/TakeCarPhoto.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Sprite.h"

namespace app {

PhotoRun::PhotoRun(Car car, std::string file) : car_(car), file_(std::move(file)) {}

bool PhotoRun::Update() {
    if (state_->done) return false;
    // The limit covers the wait for the component and for the picture together: frame 1800 may
    // still succeed, frame 1801 gives up.
    if (++frames_ > kMaxFrames) {
        engine::Log::Error("--photo: no picture after " + std::to_string(kMaxFrames) + " frames");
        return false;
    }
    TakeCarPhoto* photo = TakeCarPhoto::Instance;
    if (asked_ || !photo) return true;
    asked_ = true;
    // Held weakly: the run may end before the picture comes.
    photo->TakePhoto(car_, {},
                     [state = std::weak_ptr<State>(state_), file = file_](std::shared_ptr<engine::Sprite> picture) {
                         const std::shared_ptr<State> s = state.lock();
                         if (!s) return;
                         // Set before the outcome is known, so a failed picture ends the run too.
                         s->done = true;
                         std::string error;
                         const engine::Texture2D* texture = picture ? picture->texture.Get() : nullptr;
                         if (!texture || !IRenderCapture::Instance) {
                             engine::Log::Error("--photo: the car could not be photographed");
                         } else if (!IRenderCapture::Instance->WritePng(file, *texture, error)) {
                             engine::Log::Error("--photo: " + error);
                         } else {
                             s->status = 0;
                         }
                     });
    // Already false here if the callback ran inside TakePhoto.
    return !state_->done;
}

}  // namespace app
