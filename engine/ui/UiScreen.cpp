/*
 * Keeps one process-wide screen size and safe area behind static calls, with SetSize passing a
 * partial safe area back through SetSafeArea so it stays within the new bounds.
 */
#include "engine/ui/UiScreen.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    int width = 1280;
    int height = 720;
    Rect safe{0, 0, 1280, 720};
    bool safeIsFull = true;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int UiScreen::Width() { return S().width; }
int UiScreen::Height() { return S().height; }

void UiScreen::SetSize(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    if (S().safeIsFull) {
        S().safe = {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
    } else {
        // Cuts only: an area spanning x 100 to 1200 becomes 100 to 800 at width 800, and widening
        // again does not restore it.
        SetSafeArea(S().safe);
    }
}

Rect UiScreen::SafeArea() { return S().safe; }

void UiScreen::SetSafeArea(const Rect& area) {
    const float w = static_cast<float>(S().width), h = static_cast<float>(S().height);
    const float x0 = std::clamp(std::min(area.xMin(), area.xMax()), 0.0f, w);
    const float x1 = std::clamp(std::max(area.xMin(), area.xMax()), 0.0f, w);
    const float y0 = std::clamp(std::min(area.yMin(), area.yMax()), 0.0f, h);
    const float y1 = std::clamp(std::max(area.yMin(), area.yMax()), 0.0f, h);
    // Written after all four edges are read, since SetSize passes this same stored rectangle by
    // reference.
    S().safe = Rect::MinMaxRect(x0, y0, x1, y1);
    // Exact comparison works because clamping returns the bound itself for edges at or beyond it.
    S().safeIsFull = x0 == 0 && y0 == 0 && x1 == w && y1 == h;
}

void UiScreen::Reset() { S() = State{}; }

}  // namespace engine
