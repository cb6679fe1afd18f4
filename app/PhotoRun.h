#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Car.h"

namespace app {

/// The --photo run: once the base scene's car photo renderer is there it asks
/// for one picture of the car, writes it as a PNG file and ends the run.
class PhotoRun {
public:
    /// Frames to wait for the renderer and the picture before giving up.
    static constexpr std::int64_t kMaxFrames = 1800;

    PhotoRun(Car car, std::string file);

    /// After each frame; false once the run should end (Status() says how).
    bool Update();
    /// 0 when the file was written, 1 otherwise.
    int Status() const { return state_->status; }

private:
    struct State {
        bool done = false;
        int status = 1;
    };
    Car car_;
    std::string file_;
    bool asked_ = false;
    std::int64_t frames_ = 0;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace app
