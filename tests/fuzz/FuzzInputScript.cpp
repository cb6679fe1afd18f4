// The --input script parser, and the timeline a script it accepts gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto script = app::InputScript::Parse(text, error)) {
        std::vector<app::UiStep> steps;
        for (double t : {0.0, 0.5, 1.0, 1e3, 1e9}) {
            script->ControlsAt(t);
            script->TakeDueUiSteps(t, steps);
        }
    }
    return 0;
}
