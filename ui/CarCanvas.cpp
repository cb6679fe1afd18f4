/*
 * Keeps a name label above a car. A label that nobody has named by the time Start runs tries to
 * name itself from the car above it in the hierarchy and otherwise switches itself off; either
 * setter marks it as set, so Start then leaves it alone. From then on LateUpdate places the label
 * afresh each frame, using the height that Start recorded.
 */
#include "ui/CarCanvas.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void CarCanvas::Describe(engine::Fields<CarCanvas>& f) {
    f("NameText", &CarCanvas::NameText);
    f("Flag", &CarCanvas::Flag);
}

void CarCanvas::Start() {
    origYPos = transform().LocalPosition().y;
    thisTransform = &transform();
    // A setter may have run before Start; without this test its name would be overwritten or the
    // label hidden.
    if (isSet) return;
    const GameManager* game = GameManager::Instance;
    LevelController* level = LevelController::Instance;
    const bool racing = level && level->MetaData() && level->IsRacingLevel();
    if ((!game || !game->IsGarageOpen) && racing) {
        if (CarController* above = GetComponentInParent<CarController>(true); above && !above->IsPlayer) {
            car = above;
            if (engine::Text* text = NameText.Get()) text->text = above->PlayerName;
            if (engine::Image* flag = Flag.Get()) flag->gameObject().SetActive(false);
            return;
        }
    }
    gameObject().SetActive(false);
}

void CarCanvas::LateUpdate() {
    // Only drawing reads the label's pose (its world-space canvas lays out in its own plane): without
    // a window it rides along as its car's child, turned with it, and nothing is worked out for it.
    if (engine::Application::IsHeadless()) return;
    engine::Transform& self = transform();
    // The label's original local height is applied along world up from the car's position, and the
    // rotation is reset, so a rolled car cannot swing the label sideways or under itself.
    if (const engine::Transform* parent = self.Parent())
        self.SetPositionAndRotation(parent->Position() + engine::Vector3::up() * origYPos,
                                    engine::Quaternion::identity());
}

std::pair<float, float> CarCanvas::FlagAnchorsFor(int nameLength) {
    // Names of 3 characters or fewer give t = 0 and anchors 0.2 to 0.4; 12 or more give t = 1 and
    // 0 to 0.2. A longer name thus pushes the flag left, while its width stays 0.2.
    const float t = engine::Mathf::Clamp01((static_cast<float>(nameLength) - 3) / (12 - 3));
    const float min = (1 - t) * 0.2f;
    return {min, min + 0.2f};
}

void CarCanvas::SetNameAndFlag(const std::string& name, const std::string& flag) {
    isSet = true;
    gameObject().SetActive(true);
    if (engine::Text* text = NameText.Get()) text->text = name;
    engine::Image* image = Flag.Get();
    if (!image) return;
    if (GameData::Instance) image->SetSprite(GameData::Instance->GetFlagSprite(flag));
    image->gameObject().SetActive(true);
    if (auto* rect = image->GetComponent<engine::RectTransform>()) {
        // The length is taken in UTF-8 characters, since a byte count would move the flag too far
        // for names outside ASCII.
        const auto [min, max] = FlagAnchorsFor(static_cast<int>(engine::Utf8::Length(name)));
        rect->anchorMin = {min, 0};
        rect->anchorMax = {max, 1};
    }
}

void CarCanvas::SetOnlyName(const std::string& name) {
    isSet = true;
    gameObject().SetActive(true);
    if (engine::Text* text = NameText.Get()) text->text = name;
    if (engine::Image* image = Flag.Get()) image->gameObject().SetActive(false);
}
