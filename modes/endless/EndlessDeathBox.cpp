#include "modes/endless/EndlessDeathBox.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "vehicles/CarController.h"

EndlessDeathBox* EndlessDeathBox::Instance = nullptr;

void EndlessDeathBox::Describe(engine::Fields<EndlessDeathBox>& f) {
    f("boxCollider", &EndlessDeathBox::boxCollider);
    f("yPosition", &EndlessDeathBox::yPosition);
}

void EndlessDeathBox::Awake() {
    Instance = this;
    positions.Reserve(ReservedPositions);
    if (const engine::BoxCollider* box = boxCollider.Get()) armedLayer_ = box->gameObject().Layer();
}

void EndlessDeathBox::Start() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    Listen(level->OnGameReseted, [this] { yPosition = -50; });
    Listen(level->OnPlayerCarSet, [this] { FollowLevelCar(); });
    // A car already in is followed from the first frame.
    if (!playerCar && level->PlayerCar) FollowLevelCar();
}

void EndlessDeathBox::FollowLevelCar() {
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        car = playerCar ? &playerCar->transform() : nullptr;
    }
}

void EndlessDeathBox::OnDestroy() {
    StopListening();
    if (Instance == this) Instance = nullptr;
}

void EndlessDeathBox::SetCarController(CarController* c) {
    if (playerCar || !c) return;
    playerCar = c;
    car = &c->transform();
}

void EndlessDeathBox::AddToQueue(float x, float y, bool cinematic) { positions.PushBack({{x, y}, cinematic}); }

void EndlessDeathBox::UpdatePlanksAndDeathBox(float x) {
    while (!positions.Empty() && x > positions.Front().Position.x) positions.PopFront();
}

void EndlessDeathBox::SetArmed(bool armed) {
    // Off by layer, not by the collider's switch, which would rebuild its shape.
    if (armed == armed_) return;
    armed_ = armed;
    if (engine::BoxCollider* box = boxCollider.Get())
        box->gameObject().SetLayer(armed ? armedLayer_ : EndlessPlank::IdleLayer);
}

void EndlessDeathBox::Update() {
    const engine::Transform* followed = car.Get();
    if (!followed || positions.Empty()) return;
    const deathBoxPosition& head = positions.Front();
    SetArmed(!head.cinematic);
    engine::Transform& t = transform();
    const engine::Vector3 carPosition = followed->Position();
    if (head.Position.x < 2000 && backToOrigo) {
        if (t.Position().x < 2000) {
            backToOrigo = false;
        } else {
            t.SetPosition({carPosition.x, yPosition, carPosition.z});
            return;
        }
    }
    const float boxX = t.Position().x;
    if ((head.Position.x <= boxX || boxX > xPosition + 20) && carPosition.y > head.Position.y - 50) {
        yPosition = head.Position.y - 50;
        xPosition = head.Position.x;
        positions.PopFront();
    }
    t.SetPosition({carPosition.x, yPosition, carPosition.z});
}

void EndlessDeathBox::OnTriggerEnter(engine::Collider& other) {
    const CarController* player = playerCar.Get();
    if (!player || Once || player->carCapsuleCollider.Get() != &other) return;
    Once = true;
    EndlessNewLife::NewLife();
}
