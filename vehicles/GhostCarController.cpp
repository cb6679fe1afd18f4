/*
 * Initialize stores the recorded drive, places the object, asks for the car's template and
 * resamples the positions onto an even grid. The template may arrive later; OnCarTemplate then
 * keeps only the body, drift centre, wheels and tyres. From then on LateUpdate reads the level's
 * ghost clock and moves the object, then its wheels. Two cursors remember the place in the raw
 * samples and in the grid: positions come from the grid, rotations from the raw samples.
 */
#include "vehicles/GhostCarController.h"

#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/GameLayers.h"
#include "core/Helpers.h"
#include "core/IDailyEvent.h"
#include "core/MyLog.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/ICarEffects.h"
#include "vehicles/ICarLabel.h"
#include "vehicles/ICarLevel.h"
#include "vehicles/ICarVisuals.h"
#include "vehicles/IGhostProgressBar.h"
#include "vehicles/ILevelPath.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// No ghost plays longer than this (a kept drive lasts at most 120 s); the
// grid of a damaged drive with absurd times stays small.
constexpr int kMaxGridPoints = 60000;

bool IsCurvedLevel() { return ILevelPath::Instance && ILevelPath::Instance->IsCurvedLevel(); }

// Walks forward from the previous index, so a steadily advancing clock costs few steps. A time
// before that sample, or an index out of range, restarts from 0. With samples at 0, 1 and 2 s, a
// time of 1.5 gives index 1. Empty data gives 0, which callers must not use to read a sample.
template <class Points>
int IndexBefore(const Points& points, float time, int previousIndex) {
    const int count = static_cast<int>(points.size());
    int i = previousIndex;
    if (i < 0 || i >= count || time < points[static_cast<std::size_t>(i)].Time) i = 0;
    while (i + 1 < count && points[static_cast<std::size_t>(i + 1)].Time < time) ++i;
    return i;
}

// The samples `d` either side of `index` and how far `time` lies between them.
template <class Points>
float Window(const Points& points, int index, int d, float time, std::size_t& a, std::size_t& b) {
    // The points must not be empty, since the upper clamp limit would be -1; both callers of this
    // helper check that first.
    const int count = static_cast<int>(points.size());
    // Near the ends the window is cut short: index 0 with d = 2 spans samples 0 to 2.
    a = static_cast<std::size_t>(std::max(0, index - d));
    b = static_cast<std::size_t>(std::clamp(index + d, 0, count - 1));
    const float span = points[b].Time - points[a].Time;
    // Samples sharing one time would divide by zero, so the first of them is used.
    return span == 0 ? 0.0f : engine::Mathf::Clamp01((time - points[a].Time) / span);
}

template <class Points>
Vector3 WindowedPosition(const Points& points, int index, int d, float time) {
    if (points.empty()) return Vector3::zero();
    std::size_t a = 0, b = 0;
    const float f = Window(points, index, d, time, a, b);
    const Vector3 pa = GhostCarController::Position(points[a]);
    return pa + (GhostCarController::Position(points[b]) - pa) * f;
}

}  // namespace

void GhostCarController::Describe(engine::Fields<GhostCarController>& f) {
    f("GhostMaterial", &GhostCarController::GhostMaterial);
    f("Speed", &GhostCarController::Speed);
}

float GhostCarController::GameTime() const { return ICarLevel::Instance ? ICarLevel::Instance->GetGhostTime() : 0.0f; }

int GhostCarController::GetCurrentDataIndex(float time, int previousIndex) const {
    return IndexBefore(trackData.Data, time, previousIndex);
}

int GhostCarController::GetCurrentDataIndexNew(float time, int previousIndex) const {
    return IndexBefore(newData, time, previousIndex);
}

// Also moves dataIndex, which GetRotation reads without searching for itself.
Vector3 GhostCarController::GetPosition(float time, int indexDisplacement) {
    dataIndex = GetCurrentDataIndex(time, dataIndex);
    return WindowedPosition(trackData.Data, dataIndex, indexDisplacement, time);
}

// Blends across two grid points either side, up to 0.04 s, which smooths the path a second time.
Vector3 GhostCarController::GetPositionNew(float time) {
    dataIndexnew = GetCurrentDataIndexNew(time, dataIndexnew);
    return WindowedPosition(newData, dataIndexnew, 2, time);
}

// Expects dataIndex to match `time` already; UpdateCarPosition sets it earlier in the same frame.
Quaternion GhostCarController::GetRotation(float time) const {
    const auto& data = trackData.Data;
    if (data.empty()) return Quaternion::identity();
    std::size_t a = 0, b = 0;
    const float f = Window(data, dataIndex, 2, time, a, b);
    const TrackDataPoint& A = data[a];
    const TrackDataPoint& B = data[b];
    float pitch = A.AngleX + f * (B.AngleX - A.AngleX);
    // Near the half turn the pitch goes through 180, not back through 0.
    if (std::fabs(std::fabs(A.AngleX) - 180.0f) < 50.0f) {
        // Both angles are shifted to 0..360 before blending. From 170 to -170 becomes 170 to 190,
        // so three quarters of the way is 185, wrapped back to -175.
        const float from = A.AngleX < 0 ? A.AngleX + 360.0f : A.AngleX;
        const float to = B.AngleX < 0 ? B.AngleX + 360.0f : B.AngleX;
        pitch = from + f * (to - from);
        if (pitch > 180.0f) pitch -= 360.0f;
        if (pitch < -180.0f) pitch += 360.0f;
    }
    if (IsCurvedLevel()) return Quaternion::Euler(-pitch, A.AngleY + f * (B.AngleY - A.AngleY), 0.0f);
    // A straight level: face the way the player car faces.
    const CarController* player = ICarLevel::Instance ? ICarLevel::Instance->GetPlayerCar() : nullptr;
    const float y = player ? player->currentYRotation : 0.0f;
    // Covers the left-facing yaw in either notation: -90 and 270 both end up here. The other yaws
    // are drawn facing right.
    if (y < -10.0f || (y > 190.0f && y < 350.0f)) return Quaternion::Euler(180.0f - pitch, -90.0f, 0.0f);
    return Quaternion::Euler(pitch, 90.0f, 0.0f);
}

// The order matters: the drive is stored before its car is requested, and the object is placed
// before the template callback can run, because the model is instantiated at this transform's
// pose.
void GhostCarController::Initialize(TrackData data, bool isReplay, bool isEventGhost_) {
    isReplayCar = isReplay;
    isEventGhost = isEventGhost_;
    trackData = std::move(data);
    engine::Transform& t = transform();
    if (!trackData.Data.empty()) {
        const TrackDataPoint& first = trackData.Data.front();
        const Vector3 forward = IsCurvedLevel()
                                    ? Quaternion::Euler(0.0f, first.AngleY, -first.AngleX) * Vector3::forward()
                                    : Quaternion::Euler(0.0f, 0.0f, -first.AngleX) * Vector3::right();
        t.SetPositionAndRotation(Position(first), Quaternion::LookRotation(forward));
    }
    if (GameData::Instance) {
        // The callback holds a Ref rather than a raw pointer, so it can tell when the ghost no
        // longer exists.
        engine::Ref<GhostCarController> self = this;
        GameData::Instance->GetCarTemplateAsync(trackData.Car, [self](engine::Template* carTemplate) {
            if (GhostCarController* ghost = self.Get()) ghost->OnCarTemplate(carTemplate);
        });
    }
    newData.clear();
    if (!trackData.Data.empty()) {
        const float points = trackData.Data.back().Time / GridStep;
        // A drive ending at 12.5 s gives 1250 points, from 0 to 12.49 s. The limit is applied
        // before the cast so that a huge time cannot overflow the int. A drive shorter than one
        // step gives an empty grid, and the ghost then stays where it was placed.
        const int count = points > 0 ? static_cast<int>(std::min(points, static_cast<float>(kMaxGridPoints))) : 0;
        newData.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float time = static_cast<float>(i) * GridStep;
            const Vector3 p = GetPosition(time, 2);
            newData[static_cast<std::size_t>(i)] = TrackDataPoint{time, p.x, p.y, p.z};
        }
    }
    isInitialized = true;
    // Filling the grid ran dataIndex to the end of the drive, so playback starts again from the
    // first sample.
    dataIndex = 0;
    dataIndexnew = 0;
}

void GhostCarController::OnCarTemplate(engine::Template* carTemplate) {
    // A second template after a successful takeover is ignored, so the parts are not added twice.
    if (hasModel || Helpers::IsBeingDestroyed(*this)) return;
    if (!carTemplate || !carTemplate->Root()) {
        MyLog::Warn("Ghost: no template for car " + std::to_string(static_cast<int>(trackData.Car)));
        return;
    }
    engine::World& world = engine::World::Current();
    engine::Transform& self = transform();
    engine::GameObject* model = world.Instantiate(*carTemplate, self.Position(), self.Rotation());
    if (!model) return;

    ICarLabel* label = model->GetComponentInChildren<ICarLabel>(true);
    const IDailyEvent* event = IDailyEvent::Instance;
    if (isEventGhost && event && event->GetIsRaceOn()) {
        if (label) label->SetNameAndFlag(event->GetOpponentName(), event->GetOpponentFlag());
        // Remembered as a wish because the run may not have started yet; OnEnable tries again
        // later.
        wantsProgressPoints = true;
        HandProgressPoints();
    } else if (label) {
        label->SetOnlyName(BestRunLabel);
    }
    if (ICarVisuals* visuals = model->GetComponentInChildren<ICarVisuals>(true)) {
        visuals->TogglePalikkapohja(false);
        visuals->SetGhostTires();
        if (isReplayCar) visuals->Initialize(trackData.Car, trackData.CarParts);
    }
    std::vector<engine::Collider*> colliders;
    model->GetComponentsInChildren(colliders, true);
    // Done while all parts still hang under the model, so the body and wheels that are kept lose
    // their colliders too.
    for (engine::Collider* collider : colliders) {
        collider->enabled = false;
        world.Destroy(collider);
    }

    if (CarController* car = model->GetComponentInChildren<CarController>(true)) {
        // The body, the drift centre and the wheels with their tyres outlive the rest of the model.
        if (engine::Transform* body = car->VisualBody.Get()) body->SetParent(&self, true);
        if (engine::Transform* drift = car->DriftCenterPoint.Get()) drift->SetParent(&self, true);
        radius = car->WheelRadius();
        suspensionTravel = car->SuspTravel();
        if (ICarEffects* effects = model->GetComponentInChildren<ICarEffects>(true)) effects->StopAllEffects();
        wheels = car->Wheels;
        wheelModels = car->WheelModels;
        // Wheels that hang under the body came along with it and stay in place; only those still
        // outside the ghost are moved. A tyre without a wheel is attached to the ghost itself.
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            engine::Transform* wheel = wheels[i].Get();
            if (wheel && !wheel->IsChildOf(self)) wheel->SetParent(&self, true);
            engine::Transform* tyre = i < wheelModels.size() ? wheelModels[i].Get() : nullptr;
            if (tyre && !tyre->IsChildOf(self)) tyre->SetParent(wheel ? wheel : &self, true);
        }
    }
    // What was not moved under the ghost above goes away here, including the label and visuals set
    // up earlier.
    model->SetActive(false);
    world.Destroy(model);
    // Runs after the takeover, since it only reaches renderers below this object. A replay keeps
    // the model's own materials.
    if (!isReplayCar) SetMaterialForAll();
    hasModel = true;
}

void GhostCarController::OnEnable() { HandProgressPoints(); }

void GhostCarController::HandProgressPoints() {
    // The points are progress along the level path, which is built once the level is loaded: they are
    // made when the run is on (the ghost is shown as it starts), not while the level is prepared.
    const ICarLevel* level = ICarLevel::Instance;
    // The addedToProgressBar flag keeps a ghost that is enabled repeatedly from being handed over
    // twice. Without a bar it stays false, and the next enabling builds the points again.
    if (!wantsProgressPoints || addedToProgressBar || !level || level->GetGameState() != GameState::Running) return;
    BuildPositionSliderData();
    if (IGhostProgressBar* bar = IGhostProgressBar::Instance) {
        bar->AddGhostPositionSliderData(*this);
        addedToProgressBar = true;
    }
}

// Starts with a zero point, then keeps about one sample per second and always the last one.
// Samples at 0.4, 1.3, 1.9, 2.1 and 2.5 s leave 1.3, 2.1 and 2.5.
void GhostCarController::BuildPositionSliderData() {
    positionSliderData.clear();
    positionSliderData.push_back({0.0f, 0.0f});
    float threshold = 1.0f;
    const auto& data = trackData.Data;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i + 1 != data.size() && data[i].Time < threshold) continue;
        const float progress =
            ILevelPath::Instance ? ILevelPath::Instance->GetPercentageOnPath(Position(data[i]), false) : 0.0f;
        positionSliderData.push_back({data[i].Time, engine::Mathf::Clamp01(progress)});
        // By exactly one second, not to the next whole second above the sample.
        threshold += 1.0f;
    }
}

void GhostCarController::SetMaterialForAll() {
    if (!GhostMaterial.Get()) return;
    std::vector<engine::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        // A renderer without materials gets one slot, otherwise the loop below would have nothing
        // to replace.
        if (renderer->sharedMaterials.empty()) renderer->sharedMaterials.resize(1);
        for (auto& material : renderer->sharedMaterials) material = GhostMaterial;
    }
}

// The body goes first: the wheels cast their rays from its new pose and spin by the distance it
// just moved.
void GhostCarController::LateUpdate() {
    if (!isInitialized) return;
    UpdateCarPosition();
    UpdateWheels();
}

void GhostCarController::UpdateCarPosition() {
    engine::Transform& t = transform();
    const Vector3 current = t.Position();
    const float time = GameTime();
    const float frame = engine::Time::DeltaTime();
    // Refreshed here because GetRotation depends on it, while the position below comes from the
    // grid.
    dataIndex = GetCurrentDataIndex(time, dataIndex);
    dataIndexnew = GetCurrentDataIndexNew(time, dataIndexnew);
    if (newData.empty()) return;
    Vector3 position;
    if (newData.back().Time > time + frame) {
        // Halfway to where the drive is a frame ahead: the ghost trails its target a little.
        position = Vector3::Lerp(current, GetPositionNew(time + frame), 0.5f);
    } else {
        // Within a frame of the grid's end there is nothing ahead to aim at, so the ghost is put
        // exactly on the track; past the end it rests on the last grid points.
        position = GetPositionNew(time);
    }
    t.SetPosition(position);
    t.SetLocalRotation(GetRotation(time));
    // Distance covered in this frame, not per second, so the wheel spin needs no frame time.
    velocity = Vector3::Distance(current, position);
}

void GhostCarController::UpdateWheels() {
    // The ghost's wheels stand on the ground only: not on cars (the player's), not in triggers.
    constexpr int mask = engine::Physics::DefaultRaycastLayers & ~(1 << GameLayers::Car);
    const std::size_t count = std::min(wheels.size(), wheelModels.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* wheel = wheels[i].Get();
        engine::Transform* model = wheelModels[i].Get();
        if (!wheel || !model) continue;
        engine::RaycastHit hit;
        const bool grounded = engine::Physics::Raycast(wheel->Position(), -wheel->Up(), hit, radius + suspensionTravel,
                                                       mask, engine::QueryTriggerInteraction::Ignore);
        // With radius 0.4 and travel 0.2, a hit at 0.5 lowers the tyre by 0.1, a hit at 0.3 leaves
        // it at the top, and a miss lets it hang the full 0.2.
        const float travel = grounded ? std::max(0.0f, hit.distance - radius) : suspensionTravel;
        model->SetLocalPosition({0.0f, -travel, 0.0f});
        // Adds to the tyre's current turn: at Speed 100, moving 0.2 units turns it 20 degrees.
        // Distance has no sign, so the spin goes one way only.
        model->SetLocalRotation(model->LocalRotation() * Quaternion::Euler(velocity * Speed, 0.0f, 0.0f));
    }
}

// The bar was handed a reference to this object, so it has to let go before the ghost is gone.
void GhostCarController::OnDestroy() {
    if (addedToProgressBar && IGhostProgressBar::Instance)
        IGhostProgressBar::Instance->RemoveGhostPositionSliderData(*this);
    addedToProgressBar = false;
}
