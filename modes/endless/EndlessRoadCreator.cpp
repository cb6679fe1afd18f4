/*
 * Lays the endless road ahead of the car and recycles what it leaves behind. SetRoadPiece asks the
 * planner for the next point, poses a pooled piece there and hands it to the open stretch, the
 * death box, the background and the supports. Update moves passed pieces from roadPieces to the
 * falling lists, and once a plank reports itself finished, returns its piece to the pool and lays
 * another. The hooks in the middle let stretches, special parts and rings join in. Awake has to
 * begin the run's random base before any stream seed is taken from it.
 */
#include "modes/endless/EndlessRoadCreator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/MyLog.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/endless/CalculateThrowMotion.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/FlameWheel.h"
#include "modes/endless/IEndlessSpecialParts.h"
#include "modes/endless/InfiniteBackground.h"
#include "vehicles/CarController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

EndlessRoadCreator* EndlessRoadCreator::Instance = nullptr;

namespace {

// Where the unused rings wait until they are first placed.
const Vector3 kRingParking{-250, 250, -250};
// Room in the flight-path buffer: a huge jump has at most 30 points.
constexpr std::size_t kPathCapacity = 64;

// True for a yaw of 90 or -90, where the template's x side runs along the road instead of its z
// side. An equivalent angle such as 270 isn't recognised.
bool LiesSideways(float yRotation) { return std::fabs(std::fabs(yRotation) - 90) < 0.001f; }

}  // namespace

void EndlessRoadCreator::Describe(engine::Fields<EndlessRoadCreator>& f) {
    f("FallableObjects", &EndlessRoadCreator::FallableObjects);
    f("usedRoadType", &EndlessRoadCreator::usedRoadType);
    f("PoolSize", &EndlessRoadCreator::PoolSize);
    f("deathBoxTemplate", &EndlessRoadCreator::deathBoxTemplate);
    f("flameWheelTemplate", &EndlessRoadCreator::flameWheelTemplate);
    f("gapManager", &EndlessRoadCreator::gapManager);
    f("BackGround", &EndlessRoadCreator::BackGround);
    f("SupportHandler", &EndlessRoadCreator::SupportHandler);
    f("firstPlankDropTimeMin", &EndlessRoadCreator::firstPlankDropTimeMin);
    f("plankDropIncrementMin", &EndlessRoadCreator::plankDropIncrementMin);
    f("addTimeToplankDropIncrementMax", &EndlessRoadCreator::addTimeToplankDropIncrementMax);
    f("StartChanceOfDropingPiece", &EndlessRoadCreator::StartChanceOfDropingPiece);
    f("EndChanceOfDroppingPiece", &EndlessRoadCreator::EndChanceOfDroppingPiece);
    f("DistanceTillMinimumDropTime", &EndlessRoadCreator::DistanceTillMinimumDropTime);
    f("minGapOdds", &EndlessRoadCreator::minGapOdds);
    f("maxGapOdds", &EndlessRoadCreator::maxGapOdds);
    f("DistanceTillMaxGapOdds", &EndlessRoadCreator::DistanceTillMaxGapOdds);
    f("SpecialRoadPartChance", &EndlessRoadCreator::SpecialRoadPartChance);
    f("chanceOfForcedDrop", &EndlessRoadCreator::chanceOfForcedDrop);
    f("chanceOfLongForcedDropOnForcedDrop", &EndlessRoadCreator::chanceOfLongForcedDropOnForcedDrop);
    f("MinLineLength", &EndlessRoadCreator::MinLineLength);
    f("MaxLineLength", &EndlessRoadCreator::MaxLineLength);
    f("MinCircleRadius", &EndlessRoadCreator::MinCircleRadius);
    f("MaxCircleRadius", &EndlessRoadCreator::MaxCircleRadius);
    f("MinAngle", &EndlessRoadCreator::MinAngle);
    f("MaxAngle", &EndlessRoadCreator::MaxAngle);
    f("GapDrop", &EndlessRoadCreator::GapDrop);
}

void EndlessRoadCreator::Awake() {
    Instance = this;
    for (RoadCreator::RoadObject& kind : FallableObjects) kind.OnAfterRead();
    // Every other part of the run takes its stream from this run's base.
    const std::uint32_t base = EndlessRandom::BeginRun();
    roadRandom_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Road));
    plankRandom_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Planks));
    const auto gameSeed = EndlessRandom::GameSeed();
    engine::Log::Info("Endless road seed " + std::to_string(roadRandom_.SeedValue()) + " (run " + std::to_string(base) +
                      (gameSeed ? ", from --seed " + std::to_string(*gameSeed) : std::string(", unseeded")) + ")");
}

void EndlessRoadCreator::OnDestroy() {
    StopListening();
    if (Instance == this) Instance = nullptr;
}

// ---- set-up -----------------------------------------------------------------------

void EndlessRoadCreator::Start() {
    started_ = true;
    if (LevelController* level = LevelController::Instance) Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    if (GameManager* game = GameManager::Instance; game && !game->IsEndless) {
        game->ForceToEndlessMode();
        MyLog::Info(
            "Forcing game manager boolean to endless mode, should only happen when launching from endless scene");
    }
    // Idle pieces, unused boxes and hidden rings wait on a layer that meets nothing.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(EndlessPlank::IdleLayer, layer);

    engine::World& world = engine::World::Current();
    if (const engine::Template* box = deathBoxTemplate.Get(); box && box->Root()) {
        engine::GameObject* made = world.Instantiate(*box, {0, -5, 0}, Quaternion::identity(), &transform());
        deathBox = made ? made->GetComponent<EndlessDeathBox>() : nullptr;
    }

    // The planner works on its own copy of the settings, so changing this component's fields after
    // this point doesn't reach it.
    planner_.settings = static_cast<const EndlessRoadPlanner::Settings&>(*this);
    planner_.Begin(transform().Position());

    const std::size_t kinds = FallableObjects.size();
    // These three lists are indexed by kind and must stay as long as FallableObjects.
    unitLenght.assign(kinds, 0);
    restExtents_.assign(kinds, Vector3::one());
    droppingRoadPieces.assign(kinds, {});
    for (std::size_t k = 0; k < kinds; ++k) {
        const RoadCreator::RoadObject& kind = FallableObjects[k];
        const engine::Template* made = kind.Template.Get();
        // Measured once, in the template's rest pose: a laid piece is never measured in its last, tumbled one.
        restExtents_[k] = made && made->Root() ? RoadCreator::GetBounds(*made->Root()) : Vector3::one();
        // A kind lying sideways with rest extents (4, 1, 2) and a distance of 0.5 advances the
        // road by 4.5; lying straight it would advance by 2.5.
        unitLenght[k] =
            kind.DistanceBetweenTemplates + (LiesSideways(kind.YRotation) ? restExtents_[k].x : restExtents_[k].z);
        droppingRoadPieces[k].reserve(static_cast<std::size_t>(4 * PoolSize));
    }
    wantedRoadType = std::clamp(usedRoadType, 0, kinds > 0 ? static_cast<int>(kinds) - 1 : 0);

    const std::size_t pieces = static_cast<std::size_t>(4 * std::max(PoolSize, 1));
    roadPieces.Reserve(pieces);
    pooledDroppingPieces.Reserve(pieces);
    pooledGapManagers.Reserve(64);
    flameWheelPool.Reserve(FlameWheelCount);
    LastCalculatedArc.reserve(kPathCapacity);
    // Without kinds there is nothing to clamp or index, so the set-up ends before any piece is
    // made; SetRoadPiece makes the same check for itself.
    if (kinds == 0) {
        MyLog::Error("EndlessRoadCreator: no road-piece kinds; the endless road stays empty");
        return;
    }
    for (int i = 0; i < PoolSize; ++i) CreatePiece(wantedRoadType);

    if (const engine::Template* ring = flameWheelTemplate.Get(); ring && ring->Root()) {
        for (int i = 0; i < FlameWheelCount; ++i) {
            engine::GameObject* made = world.Instantiate(*ring, kRingParking, Quaternion::identity(), &transform());
            FlameWheel* wheel = made ? made->GetComponent<FlameWheel>() : nullptr;
            if (!wheel) continue;
            wheel->Hide();
            flameWheelPool.PushBack(wheel);
        }
    }
    if (const engine::Template* made = gapManager.Get(); made && made->Root()) {
        for (int i = 0; i < StretchPoolSize; ++i) {
            engine::GameObject* object =
                world.Instantiate(*made, transform().Position(), Quaternion::identity(), &transform());
            if (auto* stretch = object ? object->GetComponent<EndlessRoadGapManager>() : nullptr) {
                pooledGapManagers.PushBack(stretch);
                ++stats_.stretchManagersCreated;
            }
        }
    }
    // Twice as many pieces are laid as were made above, and SetRoadPiece creates the rest on
    // demand. With a PoolSize of 20, 40 are laid, 20 of them created here. The pool is then empty,
    // and further pieces come from recycling or catching up.
    for (int i = 0; i < 2 * PoolSize; ++i) SetRoadPiece();
    // The car may have come before the road.
    if (LevelController* level = LevelController::Instance; level && level->PlayerCar) OnPlayerCarSet();
}

// The new piece goes into the pool instead of being returned. A failure leaves the pool as it was,
// so a caller has to test the pool again before taking from it.
void EndlessRoadCreator::CreatePiece(int kind) {
    const RoadCreator::RoadObject& object = FallableObjects[static_cast<std::size_t>(kind)];
    const engine::Template* made = object.Template.Get();
    if (!made || !made->Root()) return;
    engine::GameObject* piece = engine::World::Current().Instantiate(*made, &transform());
    if (!piece) return;
    // The piece and its direct children are ground the wheels count as a platform.
    piece->SetLayer(GameLayers::Platform);
    engine::Transform& t = piece->transform();
    for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->gameObject().SetLayer(GameLayers::Platform);
    EndlessPlank* plank = piece->GetComponent<EndlessPlank>();
    if (!plank) plank = piece->AddComponent<EndlessPlank>();
    plank->SetKindScale({object.TemplateScalesX, object.TemplateScalesY, object.TemplateScalesZ});
    // Park comes after the layer loop because it puts the plank's boxes on the idle layer, which
    // the loop would otherwise overwrite. It also hides the piece, since a plank starts out as
    // shown.
    plank->Park(transform().Position());
    pooledDroppingPieces.PushBack({&t, kind, RoadObjectType::Fallable, plank, 0, t.Position()});
    ++stats_.piecesCreated;
}

// ---- laying a piece -----------------------------------------------------------------

void EndlessRoadCreator::SetRoadPiece() {
    if (FallableObjects.empty()) return;
    const int k = wantedRoadType;
    const RoadCreator::RoadObject& kind = FallableObjects[static_cast<std::size_t>(k)];
    // The distance has to be set before NextPosition, so that the planner chooses the next point
    // with the current figure. It is empty as long as there is no car.
    planner_.SetDistance(CurrentDistance());
    const Vector3 p = planner_.NextPosition(unitLenght[static_cast<std::size_t>(k)]);
    const bool line = planner_.CurrentCurveType() == CurveType::Line;
    const Quaternion yaw = Quaternion::AngleAxis(kind.YRotation, Vector3::up());
    const Vector3 scale(kind.TemplateScalesX, kind.TemplateScalesY, kind.TemplateScalesZ * (line ? 2.0f : 1.0f));

    // CreatePiece can fail, hence the second test before TakeFront.
    if (pooledDroppingPieces.Empty()) CreatePiece(k);
    if (pooledDroppingPieces.Empty()) return;
    DroppingPiece piece = pooledDroppingPieces.TakeFront();
    engine::Transform* t = piece.Piece.Get();
    EndlessPlank* plank = piece.plank.Get();
    // A piece whose object is gone has already left the pool at this point and isn't put back.
    if (!t || !plank) return;

    // The yaw is applied to the extents too, so at 90 degrees the x and z sizes change places, up
    // to sign.
    const Vector3 ext = yaw * Vector3::Scale(restExtents_[static_cast<std::size_t>(k)], scale);
    Vector3 position = p + kind.Offset;
    Quaternion rotation;
    if (kind.IgnoreSplineRotation) {
        // The pitch about the piece's own right axis in its rest pose.
        rotation = yaw * Quaternion::Euler(kind.XRotation, 0, 0);
    } else {
        const Shape& curve = planner_.CurrentCurve();
        const float u = planner_.currentParameterOnCurve;
        // The direction is taken between two points 0.01 to either side on the curve's parameter.
        // Clamping keeps both on the curve: at u = 1 they are 0.99 and 1, at u = 0 they are 0 and
        // 0.01.
        Vector3 along = curve.GetPoint(std::min(u + 0.01f, 1.0f)) - curve.GetPoint(std::max(u - 0.01f, 0.0f));
        // Two coinciding points give no direction for LookRotation, so the planner's last angle
        // stands in.
        if (along.SqrMagnitude() < 1e-12f) along = EndlessRoadPlanner::Direction(planner_.lastAngleInDegrees);
        rotation = Quaternion::LookRotation(along, Vector3::up());
        rotation = rotation * Quaternion::AngleAxis(kind.YRotation, Vector3::up());
        // Turning the right axis back by the yaw cancels the yaw applied just before. The pitch
        // therefore acts about the road's own sideways axis, whichever way the template is turned.
        const Vector3 pitchAxis = Quaternion::AngleAxis(-kind.YRotation, Vector3::up()) * Vector3::right();
        rotation = rotation * Quaternion::AngleAxis(kind.XRotation, pitchAxis);
    }
    const Vector3 right = rotation * Vector3::right();
    const Vector3 up = rotation * Vector3::up();
    const Vector3 forward = rotation * Vector3::forward();
    // LocalOffset follows the piece's rotated axes, while Offset above was added along the
    // world's.
    position += right * kind.LocalOffset.x + up * kind.LocalOffset.y + forward * kind.LocalOffset.z;
    const Vector3 reach = LiesSideways(kind.YRotation) ? right * ext.x : forward * ext.z;
    // A line piece starts at the planner's point, whereas an arc piece is centred on it. With a
    // reach of 8 the line piece's centre lies 4 past the point and its end 8 past it; an arc piece
    // with a reach of 4 ends 2 past it. lastPieceEnd_ keeps that distance to the far end for the
    // special parts.
    if (line) position += reach * 0.5f;
    lastPieceEnd_ = reach * (line ? 1.0f : 0.5f);
    t->SetPositionAndRotation(position, rotation);
    // The lie is set before Show, so the box that goes onto the platform layer is already the
    // right one and already in place.
    plank->SetOnLine(line);
    plank->Show();
    // The running number tells old road from new after a restart; see restartLay_.
    piece.lay = stats_.lays;
    piece.laidAt = position;
    roadPieces.PushBack(piece);
    ++stats_.lays;
    ++laysThisFrame_;
    Trace(position, {rotation.x, rotation.y, rotation.z});

    // CloseStretch clears gapManagerset, so the first piece laid after a gap opens the next
    // stretch at its own position.
    if (!gapManagerset || !currGapManager) OpenStretch(position);
    if (EndlessRoadGapManager* stretch = currGapManager.Get()) stretch->AddPlank(plank, line, planner_.dropHappened);
    if (EndlessDeathBox* box = deathBox.Get()) box->AddToQueue(position.x - ext.x, position.y, false);
    if (InfiniteBackground* background = BackGround.Get()) background->AddPlank(position);
    if (EndlessSupportHandler* supports = SupportHandler.Get()) {
        const CarController* car = playerCar.Get();
        supports->SpawnSupport(car ? car->transform().Position().x : 0.0f, *t);
    }
}

// Reuses a pooled stretch if one is left, skipping entries whose object is gone, and otherwise
// makes a new one. If that fails too, gapManagerset stays false and the next piece tries again;
// the current piece then belongs to no stretch.
void EndlessRoadCreator::OpenStretch(const Vector3& at) {
    EndlessRoadGapManager* stretch = nullptr;
    while (!stretch && !pooledGapManagers.Empty()) stretch = pooledGapManagers.TakeFront().Get();
    if (stretch) {
        stretch->transform().SetPosition(at);
    } else if (const engine::Template* made = gapManager.Get(); made && made->Root()) {
        engine::GameObject* object =
            engine::World::Current().Instantiate(*made, at, Quaternion::identity(), &transform());
        stretch = object ? object->GetComponent<EndlessRoadGapManager>() : nullptr;
        if (stretch) ++stats_.stretchManagersCreated;
    }
    currGapManager = stretch;
    gapManagerset = stretch != nullptr;
    if (!stretch) return;
    stretch->SetGapmanager(firstPlankDropTimeMin, plankDropIncrementMin, planner_.CollapseChance(), this);
    ++stats_.stretchesOpened;
}

void EndlessRoadCreator::Trace(const Vector3& a, const Vector3& b) {
    // FNV-1a over the exact bits: the same seed and data lay the same road, bit for bit.
    for (const float v : {a.x, a.y, a.z, b.x, b.y, b.z}) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            // Xor before multiply, one byte at a time from the lowest, makes the result depend on
            // the order of the values as well as on the values. Changing what is traced, or when,
            // changes the hash of every run.
            stats_.traceHash ^= bits & 0xFFu;
            stats_.traceHash *= 1099511628211ull;
            bits >>= 8;
        }
    }
}

// ---- the planner's hooks ---------------------------------------------------------------

int EndlessRoadCreator::OpenStretchPlanks() const {
    const EndlessRoadGapManager* stretch = currGapManager.Get();
    // A closed stretch counts as having no planks, although currGapManager still refers to it
    // until the next one opens.
    return gapManagerset && stretch ? stretch->GetPlankAmount() : 0;
}

void EndlessRoadCreator::AddTimeToOpenStretch(float seconds) {
    if (EndlessRoadGapManager* stretch = currGapManager.Get(); stretch && gapManagerset)
        stretch->SetAddTimeToIncrement(seconds);
}

void EndlessRoadCreator::CloseStretch(const Vector3& end) {
    if (EndlessRoadGapManager* stretch = currGapManager.Get(); stretch && gapManagerset) stretch->SetManagerEnd(end);
    // Only the flag is cleared, not the reference, which is why the other users of currGapManager
    // test both.
    gapManagerset = false;
    Trace(end, {0, 0, 0});
}

void EndlessRoadCreator::CheckSpecialsToBeRemoved() {
    if (IEndlessSpecialParts* specials = IEndlessSpecialParts::Instance) specials->CheckSpecialsToBeRemoved();
}

bool EndlessRoadCreator::TimeForCinematic(float x) {
    IEndlessSpecialParts* specials = IEndlessSpecialParts::Instance;
    return specials && specials->TimeForCinematic(x);
}

Vector3 EndlessRoadCreator::SpawnCinematicLevelPart(const Vector3& at, bool& changingBiome) {
    IEndlessSpecialParts* specials = IEndlessSpecialParts::Instance;
    changingBiome = false;
    if (!specials) return Vector3::zero();
    // `at` is the last laid piece's point past the gap: the piece starts at that piece's far end.
    const Vector3 r = specials->SpawnCinematicLevelPart(at + lastPieceEnd_);
    changingBiome = specials->GetChangingBiome();
    // A biome change answers with the restart point itself.
    if (changingBiome || r.x <= 0) return r;
    return r + lastPieceEnd_;
}

Vector3 EndlessRoadCreator::SpawnSpecialRoadPart(const Vector3& at) {
    IEndlessSpecialParts* specials = IEndlessSpecialParts::Instance;
    const Vector3 r = specials ? specials->SpawnSpecialRoadPart(at + lastPieceEnd_) : Vector3::zero();
    return r.x > 0 ? r + lastPieceEnd_ : r;
}

void EndlessRoadCreator::RoadRestartedAt(float x) {
    // The next piece gets exactly this number. With 120 pieces laid, numbers 0 to 119 are the old
    // road and 120 starts the new one.
    restartLay_ = stats_.lays;
    if (EndlessDeathBox* box = deathBox.Get()) box->backToOrigo = true;
    if (InfiniteBackground* background = BackGround.Get()) background->TeleportToStart(x);
}

// Spreads the rings over the path, the farthest first. Three rings on 16 points step by 5 and get
// 15, 10 and 5; two rings step by 8 and get 15 (16 clamped to the last point) and 8. With fewer
// points than rings the step is 0 and they all get index 1.
int EndlessRoadCreator::RingPathIndices(int count, int points, int* out, int capacity) {
    if (points < 2 || count <= 0) return 0;
    const int step = points / count;
    int n = 0;
    for (int j = count; j >= 1 && n < capacity; --j) {
        // Never the first point: a ring faces along the path from the point before it.
        out[n++] = std::max(1, std::min(j * step, points - 1));
    }
    return n;
}

void EndlessRoadCreator::PlaceFlameWheels(const Vector3& start, const Vector3& dir, bool hugeJump) {
    // The integer range leaves out its upper end, so this gives 2 or 3 rings. Both draws are made
    // before the ring pool is looked at, so rings still in use don't change how far the road's
    // stream advances.
    const int count = roadRandom_.Range(2, 4);
    // Drawn in km/h and converted to m/s, about 27.8 to 38.9.
    const float speed = roadRandom_.Range(100.0f, 140.0f) / 3.6f;
    CalculateThrowMotion::GetBallisticPath(start, dir, speed, 0.1f, hugeJump ? 3.0f : 1.5f, LastCalculatedArc);
    int indices[4];
    const int n = RingPathIndices(count, static_cast<int>(LastCalculatedArc.size()), indices, 4);
    for (int i = 0; i < n; ++i) {
        const auto index = static_cast<std::size_t>(indices[i]);
        const Vector3 at = LastCalculatedArc[index];
        // The indices start at 1, so the point before always exists.
        SetFlameWheel(at, (at - LastCalculatedArc[index - 1]).Normalized());
    }
}

void EndlessRoadCreator::SetFlameWheel(const Vector3& pos, const Vector3& dir) {
    // The pool is kept in order of placement, with the ring placed longest ago in front. Only that
    // one is tried, and once placed it goes to the back.
    if (flameWheelPool.Empty()) return;
    FlameWheel* wheel = flameWheelPool.Front().Get();
    // A ring still in use keeps its place; this one is left out.
    if (!wheel || !wheel->canBeMoved) return;
    flameWheelPool.PushBack(flameWheelPool.TakeFront());
    engine::Transform& t = wheel->transform();
    t.SetPosition(pos);
    // The ring's hole (its y axis) along the flight, climbing or falling: the
    // signed angle of the flight, where its unsigned one would turn a ring on
    // the rising part of a flight across the car's way.
    const float flight = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
    // Level flight gives -90, which turns the y axis onto +x; a climb of 30 degrees gives -60, and
    // the axis rises by 30.
    t.SetLocalRotation(Quaternion::AngleAxis(flight - 90, Vector3::forward()));
    wheel->LockWheelOnSet();
}

// ---- the car ----------------------------------------------------------------------------

void EndlessRoadCreator::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    SetPlayerCar(level ? level->PlayerCar.Get() : nullptr);
}

void EndlessRoadCreator::SetPlayerCar(CarController* car) {
    // A null car leaves the previous one in place.
    if (!car) return;
    playerCar = car;
    if (IEndlessSpecialParts* specials = IEndlessSpecialParts::Instance) specials->SetPlayerCar(car);
    isPlayerCarSet = true;
    // Each new car moves the zero point, so CurrentDistance, and what the planner derives from it,
    // starts again from that car's position.
    playerStartX = car->transform().Position().x;
    if (EndlessDeathBox* box = deathBox.Get()) box->SetCarController(car);
}

std::optional<float> EndlessRoadCreator::CurrentDistance() const {
    const CarController* car = playerCar.Get();
    if (!isPlayerCarSet || !car) return std::nullopt;
    return car->transform().Position().x - playerStartX;
}

// Compares the places where pieces were laid, not where they are now, so a plank already sinking
// still reports the road's original height. The falling lists are searched too, because pieces
// just behind the car have already been moved there. The result is empty only when neither holds a
// piece.
std::optional<float> EndlessRoadCreator::LaidHeightAt(float x) const {
    const DroppingPiece* nearest = nullptr;
    auto consider = [&](const DroppingPiece& piece) {
        if (!nearest || std::fabs(piece.laidAt.x - x) < std::fabs(nearest->laidAt.x - x)) nearest = &piece;
    };
    for (std::size_t i = 0; i < roadPieces.Size(); ++i) consider(roadPieces[i]);
    for (const auto& falling : droppingRoadPieces)
        for (const DroppingPiece& piece : falling) consider(piece);
    if (!nearest) return std::nullopt;
    return nearest->laidAt.y;
}

CarController* EndlessRoadCreator::FollowedCar() const { return isPlayerCarSet ? playerCar.Get() : nullptr; }

// ---- every frame ------------------------------------------------------------------------

void EndlessRoadCreator::Update() {
    laysThisFrame_ = 0;
    CarController* car = FollowedCar();
    // The three trackers run before the return for a dead car, or TrackDeath would never see the
    // death.
    TrackStandstill(car);
    TrackFall(car);
    TrackDeath(car);
    // The road waits while the car it was built for is dead.
    if (car && !car->IsAlive) return;
    // At most one piece is handed over per frame, always the oldest. A head whose object is gone
    // is handed over as well, so that it can't block the queue.
    if (car && !roadPieces.Empty()) {
        const engine::Transform* head = roadPieces.Front().Piece.Get();
        if (!head || head->Position().x < car->transform().Position().x - HandOffDistance) {
            DroppingPiece piece = roadPieces.TakeFront();
            droppingRoadPieces[static_cast<std::size_t>(piece.PieceIndex)].push_back(piece);
        }
    }
    for (std::vector<DroppingPiece>& falling : droppingRoadPieces) {
        // Going backwards keeps the remaining indices valid when an entry is erased.
        for (std::size_t i = falling.size(); i-- > 0;) {
            EndlessPlank* plank = falling[i].plank.Get();
            if (!plank || !plank->fullyDropped) continue;
            // Cleared before reuse; a flag left standing would make the piece count as finished as
            // soon as it returned to a falling list.
            plank->fullyDropped = false;
            plank->Park(transform().Position());
            // The piece goes into the pool before SetRoadPiece takes one out, so a replacement is
            // at hand without creating a new one.
            pooledDroppingPieces.PushBack(falling[i]);
            falling.erase(falling.begin() + static_cast<std::ptrdiff_t>(i));
            SetRoadPiece();
        }
    }
    if (car) {
        const float carX = car->transform().Position().x;
        // The car has caught up with the end of the road: one more piece now.
        if (std::fabs(planner_.lastRoadPiecePoint.x - carX) < CatchUpDistance) {
            MyLog::Info("Spawning and setting a new roadpiece, player cathing up!");
            // A piece made here joins the cycle for good, so the road stays one piece longer from
            // then on.
            if (pooledDroppingPieces.Empty()) CreatePiece(wantedRoadType);
            SetRoadPiece();
            ++stats_.catchUps;
        }
        const float ahead = planner_.lastRoadPiecePoint.x - carX;
        // The value turns negative when the car has gone past the last planned point.
        if (!stats_.minRoadAhead || ahead < *stats_.minRoadAhead) stats_.minRoadAhead = ahead;
        if (InfiniteBackground* background = BackGround.Get()) background->MoveBackGroundTile(0, 0);
    }
    // The count restarts at the top of Update, so the pieces laid during Start don't enter this
    // maximum.
    stats_.maxLaysPerFrame = std::max(stats_.maxLaysPerFrame, laysThisFrame_);
}

void EndlessRoadCreator::TrackStandstill(const CarController* car) {
    const engine::Rigidbody* body = car ? car->RB.Get() : nullptr;
    const float x = car ? car->transform().Position().x : 0;
    // A dead car, or one held for its new life, is not standing still: the clock starts again.
    // A car that falls or creeps moves: standing still is under a unit a second and less than a unit on.
    if (!car || !car->IsAlive || !body || body->isKinematic || body->Velocity().Magnitude() >= 1 ||
        std::fabs(x - standstillX_) > 1) {
        // The anchor moves only on a reset, so slow creeping adds up: at 0.5 units a second the
        // car is more than a unit away after about 2 s, and the clock starts again.
        standstillX_ = x;
        standstillFor_ = 0;
        return;
    }
    standstillFor_ += engine::Time::DeltaTime();
    if (standstillFor_ > stats_.longestStandstill) {
        stats_.longestStandstill = standstillFor_;
        stats_.longestStandstillAt = {x, car->transform().Position().y};
    }
}

void EndlessRoadCreator::TrackFall(const CarController* car) {
    const engine::Rigidbody* body = car ? car->RB.Get() : nullptr;
    if (!car || !car->IsAlive || !body || body->isKinematic || body->Velocity().y > -FallSpeed ||
        car->IsAnyWheelOnGround()) {
        fallFor_ = 0;
        return;
    }
    const engine::Vector3 p = car->transform().Position();
    // A zero time marks the first frame of a fall, the one moment when the starting height is
    // taken.
    if (fallFor_ == 0) fallStartY_ = p.y;
    fallFor_ += engine::Time::DeltaTime();
    if (fallFor_ > stats_.longestFall) {
        stats_.longestFall = fallFor_;
        stats_.longestFallAt = {p.x, p.y};
        stats_.longestFallDrop = fallStartY_ - p.y;
    }
}

void EndlessRoadCreator::TrackDeath(const CarController* car) {
    // Counts a death once: when the same car goes from alive to dead, or when a car is first seen
    // already dead. Later frames with the same dead car don't count.
    const bool died = car && !car->IsAlive && (car != deathSeen_ || seenAlive_);
    deathSeen_ = car;
    seenAlive_ = car && car->IsAlive;
    if (!died) return;
    if (const LevelController* level = LevelController::Instance) {
        const auto reason = static_cast<std::size_t>(level->failReason);
        // A reason outside the table is left uncounted instead of writing past its end.
        if (reason < stats_.deaths.size()) ++stats_.deaths[reason];
    }
}

// ---- operations for other parts ------------------------------------------------------------

int EndlessRoadCreator::FallingCount() const {
    std::size_t n = 0;
    for (const auto& falling : droppingRoadPieces) n += falling.size();
    return static_cast<int>(n);
}

Vector3 EndlessRoadCreator::RestExtents(int kind) const {
    // The same value that Start gives to a kind without a template.
    if (kind < 0 || kind >= static_cast<int>(restExtents_.size())) return Vector3::one();
    return restExtents_[static_cast<std::size_t>(kind)];
}

// Clears the old road after a restart. All laid pieces first join the falling lists, so one loop
// can sort them by number. Pieces laid since the restart stay in those lists and come back through
// Update when their planks end. No replacements are laid here for the pieces returned to the pool.
void EndlessRoadCreator::ResetAllDroppingPieces() {
    while (!roadPieces.Empty()) {
        DroppingPiece piece = roadPieces.TakeFront();
        droppingRoadPieces[static_cast<std::size_t>(piece.PieceIndex)].push_back(piece);
    }
    for (std::vector<DroppingPiece>& falling : droppingRoadPieces) {
        for (std::size_t i = falling.size(); i-- > 0;) {
            if (falling[i].lay >= restartLay_) continue;
            if (EndlessPlank* plank = falling[i].plank.Get()) {
                plank->DropEnded();
                // DropEnded has just raised this flag for Update, but the piece is pooled right
                // here, so it must not be reported a second time.
                plank->fullyDropped = false;
                plank->Park(transform().Position());
            }
            pooledDroppingPieces.PushBack(falling[i]);
            falling.erase(falling.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = 0; i < flameWheelPool.Size(); ++i) {
        if (FlameWheel* wheel = flameWheelPool[i].Get()) {
            wheel->LockWheelOnSet();
            // Set after the lock, so that the ring ends up free to be placed whatever the lock
            // does to the flag.
            wheel->canBeMoved = true;
        }
    }
    if (EndlessSupportHandler* supports = SupportHandler.Get()) supports->ReleaseOldRoad();
}

void EndlessRoadCreator::ResetPassedFlamewheelsOnNewLife(float startX, float endX) {
    for (std::size_t i = 0; i < flameWheelPool.Size(); ++i)
        if (FlameWheel* wheel = flameWheelPool[i].Get()) wheel->SetAsPlaceableIfPassed(startX, endX);
}

void EndlessRoadCreator::AddGapManagerToPool(EndlessRoadGapManager* manager) {
    // A manager must be given back once per use. Duplicates aren't checked for, and one queued
    // twice could be taken for two stretches.
    if (manager) pooledGapManagers.PushBack(manager);
}

// Takes the oldest laid piece off the road whether or not its countdown has run out, and lays no
// other in its place. DropEnded does the hiding and parking. False means there was nothing left to
// take.
bool EndlessRoadCreator::RecycleOldest() {
    if (roadPieces.Empty()) return false;
    DroppingPiece piece = roadPieces.TakeFront();
    if (EndlessPlank* plank = piece.plank.Get()) {
        plank->DropEnded();
        plank->fullyDropped = false;
    }
    pooledDroppingPieces.PushBack(piece);
    return true;
}
