#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> previous{};
    float padHorizontal = 0;
    float padVertical = 0;
    int touches = 0;
};

State& S() {
    static State s;
    return s;
}

int Index(KeyCode key) {
    int i = static_cast<int>(key);
    return (i > 0 && i < kKeys) ? i : 0;
}

float KeyAxis(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) {
    float v = 0;
    if (Input::GetKey(positive) || Input::GetKey(altPositive)) v += 1;
    if (Input::GetKey(negative) || Input::GetKey(altNegative)) v -= 1;
    return v;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    int i = Index(key);
    return i != 0 && S().held[i];
}

bool Input::GetKeyDown(KeyCode key) {
    int i = Index(key);
    return i != 0 && S().held[i] && !S().previous[i];
}

bool Input::GetKeyUp(KeyCode key) {
    int i = Index(key);
    return i != 0 && !S().held[i] && S().previous[i];
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal")
        return std::clamp(KeyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow) + S().padHorizontal,
                          -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(KeyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow) + S().padVertical,
                          -1.0f, 1.0f);
    return 0;
}

int Input::touchCount() { return S().touches; }

void Input::SetKey(KeyCode key, bool down) {
    int i = Index(key);
    if (i != 0) S().held[i] = down;
}

void Input::SetGamepadAxis(std::string_view name, float value) {
    if (name == "Horizontal") S().padHorizontal = value;
    if (name == "Vertical") S().padVertical = value;
}

void Input::SetTouchCount(int count) { S().touches = std::max(0, count); }

void Input::BeginFrame() { S().previous = S().held; }

void Input::Reset() { S() = State{}; }

}  // namespace engine
