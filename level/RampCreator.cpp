/*
 * Builds a ramp's meshes along a centre line when the ramp is enabled without children.
 * LateCreateRamp waits for the ramp's turn in the level, then CreateRamp runs Build and turns a
 * build error into a log line. Build first fixes the profile and path data, which GetPoint then
 * reads at thousands of samples; along the way it adds deck and border sections, support stands,
 * arrows and coins. The ramp stands unrotated during this walk, because points are computed on
 * world axes. The coins finally go to a shared RampCoins, through which the next build removes
 * them.
 */
#include "level/RampCreator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/MyLog.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletHeap.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/Coin.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "level/RampCoins.h"
#include "level/RampData.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Stops one ramp's build; the message is logged and other ramps go on.
class RampBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
// Rx(+90) turns forward into down, Ry(+90) forward into right. Written out
// because the centre line turns a vector at each of its 10000 samples.
Vector3 Rx(float degrees, const Vector3& v) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
Vector3 Ry(float degrees, const Vector3& v) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float degrees) {
    return Quaternion::AngleAxis(degrees, axis) * v;
}
bool AboutZero(const Vector3& v) { return std::abs(v.Magnitude()) <= 0.001f; }

constexpr float FloatMax = 3.4028235e38f;

}  // namespace

void RampCreator::Describe(engine::Fields<RampCreator>& f) {
    f("IsRampCreated", &RampCreator::IsRampCreated);
    f("ShouldFollowLevelPath", &RampCreator::ShouldFollowLevelPath);
    f("RampDataTemplate", &RampCreator::RampDataTemplate);
    f("RampParams", &RampCreator::RampParams);
    f("BorderParams", &RampCreator::BorderParams);
    f("SupportBeamParams", &RampCreator::SupportBeamParams);
    f("Extras", &RampCreator::Extras);
    f("LODParameters", &RampCreator::LODParameters);
}

// Reads the component straight from the template's root, without making an instance. A missing
// template, root or component gives null, which each caller here checks before using the data.
RampData* RampCreator::GetRampData() const {
    engine::Template* t = RampDataTemplate.Get();
    engine::GameObject* root = t ? t->Root() : nullptr;
    return root ? root->GetComponent<RampData>() : nullptr;
}

// ---- lifecycle ----------------------------------------------------------

void RampCreator::OnEnable() {
    // A ramp that already has children was built before (or by hand): leave it.
    if (transform().ChildCount() == 0) StartRoutine(LateCreateRamp());
}

void RampCreator::OnDestroy() {
    // The ramp holds a share of each saved mesh, so the contents are emptied here explicitly
    // instead of waiting for the last owner to let go.
    for (auto it = _createdMeshes.rbegin(); it != _createdMeshes.rend(); ++it) {
        if (*it) (*it)->Clear();
    }
    _createdMeshes.clear();
}

engine::Routine RampCreator::LateCreateRamp() {
    // Ramps build in turn, a frame apart, which spreads the work of a level with many of them. The
    // nearest has order 0 and waits one frame; the third nearest has order 2 and waits three.
    co_await engine::WaitForNextFrame{};
    const int order = CreationOrderNumber();
    for (int i = 0; i < order; ++i) co_await engine::WaitForNextFrame{};
    if (CreateRamp()) {
        IsRampCreated = true;
        // The ramp's colliders took Bullet's kept blocks: room again for the pairs the run makes.
        engine::BulletHeap::Refill();
    }
}

LevelPath* RampCreator::FindLevelPath() {
    return LevelPath::Instance ? LevelPath::Instance : engine::World::Current().FindObjectOfType<LevelPath>(true);
}

engine::Transform* RampCreator::LevelRoot() const {
    // Level data on the ramp's own object does not count, or the ramp would be its own root. The
    // topmost ancestor is the second choice; null means there is no parent, and LevelRamps and
    // InitializeExtras then search the scene's roots.
    if (LevelMetaData* meta = GetComponentInParent<LevelMetaData>(true)) {
        if (&meta->transform() != &transform()) return &meta->transform();
    }
    engine::Transform* top = transform().Parent();
    if (!top) return nullptr;
    while (top->Parent()) top = top->Parent();
    return top;
}

void RampCreator::LevelRamps(std::vector<RampCreator*>& out) const {
    // The controller's level is used just when this ramp belongs to it. A ramp elsewhere is
    // ordered among the ramps under its own root instead.
    if (LevelController* controller = LevelController::Instance) {
        engine::GameObject* level = controller->LevelTransform();
        if (level && (level == &gameObject() || transform().IsChildOf(level->transform()))) {
            level->GetComponentsInChildren<RampCreator>(out, true);
            return;
        }
    }
    if (engine::Transform* root = LevelRoot()) {
        root->gameObject().GetComponentsInChildren<RampCreator>(out, true);
        return;
    }
    for (engine::GameObject* go : engine::World::Current().SceneRoots(gameObject().GetScene()))
        go->GetComponentsInChildren<RampCreator>(out, true);
}

int RampCreator::CreationOrderNumber() {
    std::vector<RampCreator*> ramps;
    LevelRamps(ramps);
    // With neither a path start nor a player's spot, distances are measured from the world origin.
    Vector3 start = Vector3::zero();
    const LevelPath* path = FindLevelPath();
    if (path && path->start) {
        start = path->start->transform().Position();
    } else if (!ramps.empty()) {
        // The path is built later than the ramps may ask: look for the player's spot itself.
        std::vector<CarSpot*> spots;
        if (engine::Transform* root = LevelRoot()) root->gameObject().GetComponentsInChildren<CarSpot>(spots, true);
        for (CarSpot* spot : spots) {
            if (spot->IsPlayerCar) {
                start = spot->transform().Position();
                break;
            }
        }
    }
    // The stable sort leaves ramps at equal distance in the order they were gathered, so ramps
    // that gather the same list agree on their turns.
    std::stable_sort(ramps.begin(), ramps.end(), [&](RampCreator* a, RampCreator* b) {
        return Vector3::Distance(a->transform().Position(), start) <
               Vector3::Distance(b->transform().Position(), start);
    });
    const auto it = std::find(ramps.begin(), ramps.end(), this);
    if (it == ramps.end()) {
        MyLog::Error("RAMP NOT FOUND???");
        return 0;
    }
    return static_cast<int>(it - ramps.begin());
}

void RampCreator::SaveMeshToBeDestroyedOnOnDestroy(std::shared_ptr<engine::Mesh> mesh) {
    _createdMeshes.push_back(std::move(mesh));
}

// ---- centre line --------------------------------------------------------

bool RampCreator::InitializeCurveValues() {
    // A circle is computed from its radius and angles alone, so it needs neither the curve nor the
    // ranges set up below.
    if (RampParams.Type == RampType::Circle) {
        if (ShouldFollowLevelPath) {
            MyLog::Error("Only use ShouldFollowLevelPath with curves!");
            return false;
        }
        return true;
    }
    if (RampParams.Type == RampType::Curve) {
        _curve = RampParams.CustomCurve;
    } else {
        const RampData* data = GetRampData();
        const engine::AnimationCurve* shared = data ? data->GetCurve(RampParams.Curve) : nullptr;
        if (!shared) MyLog::Error("The ramp's profile curve is missing; the ramp is flat");
        _curve = shared ? *shared : engine::AnimationCurve();
    }
    _minX = _minY = FloatMax;
    _maxX = _maxY = -FloatMax;
    for (const engine::Keyframe& key : _curve.keys()) {
        _minX = std::min(_minX, key.time);
        _maxX = std::max(_maxX, key.time);
        _minY = std::min(_minY, key.value);
        _maxY = std::max(_maxY, key.value);
    }
    if (_curve.length() == 0) {
        // No keys: a flat profile over an empty range rather than sums of infinities.
        _minX = _maxX = _minY = _maxY = 0;
    }
    // A curve can swing past its keys between them, so the keys alone do not give its height
    // range. With keys valued 0 and 1 and a bulge to 1.2, the samples raise _maxY to 1.2. They
    // stop just short of _maxX, whose value the key loop has already counted.
    for (int i = 0; i < 10000; ++i) {
        const float v = _curve.Evaluate(engine::Mathf::LerpUnclamped(_minX, _maxX, static_cast<float>(i) / 10000.0f));
        _minY = std::min(_minY, v);
        _maxY = std::max(_maxY, v);
    }
    if (!ShouldFollowLevelPath) return true;

    LevelPath* path = FindLevelPath();
    // A ramp may ask before the path has been built, so it is initialised here before the level is
    // judged not to be curved.
    if (path && !path->IsCurvedLevel()) path->InitializePath();
    if (!path || !path->IsCurvedLevel()) {
        MyLog::Error("Not Curved Level!!");
        return false;
    }
    _path = path->GetPathStartingFromPosition(transform().Position(), RampParams.Length);
    // Heights are dropped so that distances along the path are horizontal. GetPoint adds the
    // ramp's own y and the profile's height afterwards.
    for (Vector3& p : _path) p.y = 0;
    if (_path.empty()) {
        MyLog::Error("fuu fuu");
        return false;
    }
    // Distance from the path's first point to each point, searched by GetPathPosition. Points
    // (0,0,0), (3,0,0) and (3,0,4) give 0, 3 and 7.
    _cumulativePathDistance.assign(_path.size(), 0.0f);
    for (std::size_t j = 0; j + 1 < _path.size(); ++j)
        _cumulativePathDistance[j + 1] = _cumulativePathDistance[j] + Vector3::Distance(_path[j], _path[j + 1]);
    return true;
}

float RampCreator::GetValue01(float x01) const {
    // A range of rounding noise is an empty range: a flat profile stays flat.
    if (_maxY - _minY <= 1e-5f * std::max(1.0f, std::abs(_maxY))) return 0;
    // Scales the profile to 0..1, so that RampParams.Height alone sets the real height: on a curve
    // running from 1 to 5, a value of 3 gives 0.5.
    const float v = _curve.Evaluate(engine::Mathf::LerpUnclamped(_minX, _maxX, x01));
    return (v - _minY) / (_maxY - _minY);
}

Vector3 RampCreator::GetPoint(float x01) const {
    const Vector3 P = transform().Position();
    if (RampParams.Type == RampType::Circle) {
        const RampCircle& c = RampParams.CircleData;
        // The circle's centre is placed so that x01 = 0 falls exactly on the ramp's position. With
        // radius 10, start angle 0 and inscribed angle 360 the centre is 10 above it, and x01 =
        // 0.25 lies 10 forward and 10 up.
        const Vector3 d = Rx(-90.0f - c.StartAngle, Vector3::forward());
        const Vector3 centre = P + c.Radius * d;
        return centre - Rx(-c.InscribedAngle * x01, c.Radius * d);
    }
    // The path supplies x and z with a y of zero, so the ramp's height is added here; the straight
    // case below starts from P, which already has it.
    if (ShouldFollowLevelPath)
        return GetPathPosition(x01) + Vector3::up() * (GetValue01(x01) * RampParams.Height + P.y);
    return P + Vector3::forward() * (RampParams.Length * x01) + Vector3::up() * (GetValue01(x01) * RampParams.Height);
}

Vector3 RampCreator::GetPathPosition(float x01) const {
    if (_path.empty()) return Vector3::zero();
    const float d = RampParams.Length * x01;
    // Bisection narrows lo and hi to the two neighbours around d. For distances 0, 3 and 7 and d =
    // 5 it ends on the last two points with t = 0.5, halfway between them. A d past the path's end
    // is clamped to the last point.
    std::size_t lo = 0;
    std::size_t hi = _path.size() - 1;
    int halvings = 0;
    while (hi - lo > 1) {
        if (++halvings > 1000) {
            MyLog::Error("!!!!!!!!!!!!!");
            break;
        }
        const std::size_t mid = (lo + hi) / 2;
        if (std::abs(_cumulativePathDistance[mid] - d) <= 0.001f) return _path[mid];
        if (d < _cumulativePathDistance[mid]) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    const float t = engine::Mathf::InverseLerp(_cumulativePathDistance[lo], _cumulativePathDistance[hi], d);
    return Vector3::LerpUnclamped(_path[lo], _path[hi], engine::Mathf::Clamp01(t));
}

// ---- materials ----------------------------------------------------------

namespace {

std::shared_ptr<engine::Material> Pick(const RampData* data, RampMaterialType type,
                                       const engine::AssetRef<RampMaterialSO>& overrided) {
    // An override without an asset gives no material at all; it does not fall back to the ramp
    // data's materials.
    if (type == RampMaterialType::OverrideMaterial) return overrided ? overrided->Get() : nullptr;
    return data ? data->GetMaterial(type) : nullptr;
}

}  // namespace

std::shared_ptr<engine::Material> RampCreator::GetRampMaterial() const {
    return Pick(GetRampData(), RampParams.Material, RampParams.OverridedMaterial);
}
std::shared_ptr<engine::Material> RampCreator::GetBorderMaterial() const {
    return Pick(GetRampData(), BorderParams.Material, BorderParams.OverridedMaterial);
}
std::shared_ptr<engine::Material> RampCreator::GetSupportBeamMaterial() const {
    return Pick(GetRampData(), SupportBeamParams.Material, SupportBeamParams.OverridedMaterial);
}

// ---- the build ------------------------------------------------------------

int RampCreator::SampleCount() const {
    float length;
    if (RampParams.Type == RampType::Circle) {
        const RampCircle& c = RampParams.CircleData;
        length = c.Radius * 6.2831855f * c.InscribedAngle / 360.0f;
    } else {
        length = RampParams.Width + RampParams.Height;
    }
    // The floor of 10000 samples holds until the length passes 1000. A full circle of radius 10 is
    // about 62.8 long and would ask for 628, so it gets 10000.
    return static_cast<int>(std::ceil(std::max(10000.0f, 10.0f * length)));
}

bool RampCreator::CreateRamp() {
    try {
        // A RampBuildError ends here as a false result, which leaves IsRampCreated unset in
        // LateCreateRamp. Other exceptions pass through to the caller.
        Build();
        return true;
    } catch (const RampBuildError& e) {
        MyLog::Error(e.what());
        return false;
    }
}

void RampCreator::EndFrame(const Vector3& dir, Vector3& side, Vector3& off) const {
    // off points down from the deck, square to the travel. Rotation keeps a vector's length, so
    // the fallback to straight down is for a dir of zero, as between two equal points.
    off = Rx(90, dir);
    if (off.Magnitude() < 0.1f) off = Vector3::down();
    side = Vector3::right();
    // Rx turns about the world's x axis, which suits a ramp running along z. A path can head
    // elsewhere, so side comes from its horizontal heading and the turn is made about that.
    if (ShouldFollowLevelPath) {
        side = Ry(90, Flat(dir).Normalized());
        off = RotateAbout(dir, side, 90);
    }
}

void RampCreator::Frame(const Vector3& p, const Vector3& prevPoint, const Vector3& prevDrawnPoint, Vector3& side,
                        Vector3& n, Vector3& dir) const {
    // The normal uses the previous sample and so follows the local slope; dir uses the last drawn
    // section, a longer and steadier chord. On a path dir is also flattened, while n keeps the
    // slope.
    side = Vector3::right();
    n = Rx(-90, (p - prevPoint).Normalized());
    dir = (p - prevDrawnPoint).Normalized();
    if (ShouldFollowLevelPath) {
        dir = Flat(dir).Normalized();
        side = Ry(90, dir);
        n = RotateAbout((p - prevPoint).Normalized(), side.Normalized(), -90);
    }
}

void RampCreator::Build() {
    if (!_LODGroup) {
        auto* group = GetComponent<engine::LODGroup>();
        _LODGroup = group ? group : gameObject().AddComponent<engine::LODGroup>();
    }
    culledLodRenderers.clear();

    // GetPoint builds on world axes from the ramp's position, so the ramp must not be rotated
    // while its parts are placed. When setup fails, the rotation is put back before the error
    // leaves.
    rotationBeforeCreatingRamp = transform().Rotation();
    transform().SetRotation(Quaternion::identity());

    if (!InitializeCurveValues()) {
        transform().SetRotation(rotationBeforeCreatingRamp);
        throw RampBuildError("The ramp \"" + gameObject().Name() + "\" was not built");
    }
    // Old coins and children are removed after the curve and path have proved usable, so a ramp
    // that fails that setup keeps what it had.
    InitializeExtras();

    engine::World& world = engine::World::Current();
    // Goes from the last child to the first, because each immediate destroy shortens the child
    // list and would shift the indices still to come.
    for (int i = transform().ChildCount() - 1; i >= 0; --i)
        world.DestroyImmediate(&transform().GetChild(i)->gameObject());

    Tavri top, bottom, kerbA, kerbB;
    // The stands of the whole ramp collect in this one member, so it must start empty or a rebuild
    // would repeat the earlier boxes.
    _cubeTavri = Tavri();
    top.Material = bottom.Material = GetRampMaterial();
    kerbA.Material = kerbB.Material = GetBorderMaterial();

    const int N = SampleCount();
    const float h = RampParams.Width / 2.0f;
    const float T = RampParams.Thickness;
    const float SH = BorderParams.StepHeight;
    const float BW = BorderParams.Width;
    const float density = RampParams.TriangleDensityPerMeter;

    // Adds a row lowered by the deck's thickness before the first section and after the last,
    // which closes the deck's ends with a face. Normals are appended in pairs to match the two
    // vertices.
    auto endRow = [&](const Vector3& point, const Vector3& dir) {
        Vector3 side, off;
        EndFrame(dir, side, off);
        top.AddVertices({point - h * side + T * off, point + h * side + T * off}, false, false);
        top.Normals.insert(top.Normals.end(), {Vector3::up(), Vector3::up()});
    };

    const Vector3 p0 = GetPoint(0);
    endRow(p0, (GetPoint(0.001f) - p0).Normalized());

    float acc = 0;
    // prev moves with every sample, prevDrawn just with a drawn section. The first serves slopes
    // and step lengths, the second headings.
    Vector3 prev = p0;
    Vector3 prevDrawn = p0;
    int stands = 0;
    for (int k = 1; k <= N - 1; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(N - 1);
        const Vector3 p = GetPoint(t);
        const float step = Vector3::Distance(prev, p);

        // Arrows and coins must be placed before the section below moves prevDrawn to p, since
        // their heading is p - prevDrawn and would otherwise be zero. They take the sample's t and
        // compute the same point again.
        if (ShouldCreateArrow(t, p)) CreateArrow(t, prev, prevDrawn);
        if (ShouldCreateCoin(t, p)) CreateCoin(t, prev, prevDrawn);
        if (ShouldCreateSupportBeam(t, stands)) {
            // The direction in which the level itself runs at this sample. The stand compares it
            // with the deck's direction to tell when a loop has turned over.
            const Vector3 levelForward =
                ShouldFollowLevelPath
                    ? GetPathPosition(t) - GetPathPosition(static_cast<float>(k - 1) / static_cast<float>(N - 1))
                    : Vector3::forward();
            SpawnSupportBeamStand(p, (p - prev).Normalized(), levelForward, stands);
            ++stands;
        }

        // The first and the last sample always make a section; between them
        // one every 1 / density metres of travel.
        acc += step;
        // With a density of 0.5 a section comes once 2 metres have been travelled. acc then
        // restarts from zero, so the overshoot is not carried over. A density of zero leaves just
        // the two end sections and also avoids the division.
        const bool section = k == 1 || k == N - 1 || (density > 0 && acc >= 1.0f / density);
        if (section) {
            Vector3 s = h * Vector3::right();
            Vector3 n = Rx(-90, (p - prev).Normalized());
            if (ShouldFollowLevelPath) {
                // s reaches from the centre line to the right edge of the deck. On a path it stays
                // horizontal, so the deck does not bank in bends.
                s = h * Ry(90, Flat((p - prevDrawn).Normalized()).Normalized());
                n = RotateAbout((p - prev).Normalized(), s.Normalized(), -90);
            }
            const Vector3 u = s.Normalized();
            top.AddVertices({p - s, p + s}, false, false);
            top.Normals.insert(top.Normals.end(), {n, n});
            // The underside lists its pair from right to left, the reverse of the top, as it faces
            // the other way.
            bottom.AddVertices({p + s - T * n, p - s - T * n}, false, false);
            // kerbA takes the right edge and kerbB the left. Both rings run clockwise seen along
            // the travel, so the mirrored side is not turned inside out; keep that order when
            // changing a corner.
            kerbA.AddVertices({p + s + SH * n, p + s + BW * u + SH * n, p + s + BW * u - T * n, p + s - T * n}, true,
                              true);
            kerbB.AddVertices({p - s + SH * n, p - s - T * n, p - s - BW * u - T * n, p - s - BW * u + SH * n}, true,
                              true);
            prevDrawn = p;
            acc = 0;
        }
        prev = p;
    }

    // The last sample has t = 1, so prev is the ramp's end. The direction is taken over the last
    // hundredth of the ramp.
    endRow(prev, (GetPoint(1) - GetPoint(0.99f)).Normalized());
    kerbA.FillEnds(true);
    kerbB.FillEnds(true);

    top.CreateMesh(*this, "Ramp", true, nullptr);
    bottom.CreateMesh(*this, "RampBottom", false, nullptr);
    const RampData* data = GetRampData();
    top.AddCollider(RampParams, ShouldFollowLevelPath,
                    data ? data->GetPhysicsMaterial() : engine::AssetRef<engine::PhysicMaterial>());

    // Joins both sides into one mesh. Of the meshes made here, the borders alone are passed the
    // list that feeds the LOD group below.
    kerbA.AddTavri(kerbB);
    kerbA.CreateMesh(*this, "Borders", false, &culledLodRenderers);

    _cubeTavri.Material = GetSupportBeamMaterial();
    _cubeTavri.CreateMesh(*this, "SupportStands", false, nullptr);

    // A path ramp stays unrotated, since its shape already follows the level. The rest is turned
    // back before MoveCoins: the coins are still children at this point and turn with the ramp,
    // whereas moving them first would leave them in the unrotated layout.
    if (!ShouldFollowLevelPath) transform().SetRotation(rotationBeforeCreatingRamp);
    MoveCoins();

    if (!culledLodRenderers.empty()) {
        engine::LOD level;
        level.screenRelativeTransitionHeight = LODParameters.culledPercentage();
        level.renderers = culledLodRenderers;
        _LODGroup->SetLODs({level});
    }
}

// ---- stands -------------------------------------------------------------

bool RampCreator::ShouldCreateSupportBeam(float x01, int k) const {
    const SupportBeams& s = SupportBeamParams;
    if (k >= s.NumberOfOfStands || !s.CreatSupportBeams) return false;
    float target = 0.5f;
    if (s.NumberOfOfStands != 1) {
        // Spreads the stands evenly but keeps the outer ones off the very ends: three stands get
        // 0.01, 0.5 and 0.99. A single stand goes to the middle, which also avoids dividing by
        // zero.
        target = static_cast<float>(k) / static_cast<float>(s.NumberOfOfStands - 1);
        if (target < 0.001f) target = 0.01f;
        if (target > 0.999f) target = 0.99f;
    }
    if (s.OverrideStandPositions) {
        if (s.NumberOfOfStands == 1 && s.OverridedPosition > 0) {
            target = s.OverridedPosition;
        } else if (k < static_cast<int>(s.OverridedPositionArray.size())) {
            target = s.OverridedPositionArray[static_cast<std::size_t>(k)];
        }
        // A stand without its own entry keeps the even spacing.
    }
    // Stands are served strictly by index, one per sample at most. With own positions 0.6 and 0.3
    // the second stand waits for the first and lands one sample after it, so the array should
    // ascend.
    return target <= x01;
}

void RampCreator::SpawnSupportBeamStand(const Vector3& P, const Vector3& F, const Vector3& LF, int i) {
    const SupportBeams& s = SupportBeamParams;
    const float BW = s.BeamWidth;
    const float W = RampParams.Width;
    const float T = RampParams.Thickness;

    const Vector3 fwd = Flat(F).Normalized();
    // A deck that climbs straight up has no horizontal heading, so the stand is then laid along
    // the world's x axis.
    Vector3 left = Ry(-90, fwd);
    if (AboutZero(left)) left = Vector3::left();
    Vector3 across = Ry(90, fwd);
    if (AboutZero(across)) across = Vector3::right();

    const RampSingleSupportBeamParameters* single =
        s.UseSingleSupportBeams && i >= 0 && i < static_cast<int>(s.SingleSupportBeamParameters.size())
            ? &s.SingleSupportBeamParameters[static_cast<std::size_t>(i)]
            : nullptr;
    // Places the crossbar's centre below the deck by the thickness plus half the beam, so that its
    // upper side touches the underside: a beam of 0.4 and a thickness of 0.2 give 0.4.
    Vector3 off = RotateAbout(F, left, -90) * (BW / 2.0f + T);
    if (single && single->CreateSupportAbove) off = Vector3::up() * (BW / 2.0f);
    // On the far side of a loop the deck runs against the level: hang the stand on its other side.
    if (!AboutZero(LF) && Vector3::Angle(F, LF) > 90.0f) off = -off;
    const Vector3 offN = off.Normalized();

    // The crossbar sticks out 1 metre past each edge and the legs hang half a metre inside its
    // ends. For a width of 4 the bar is 6 long and the legs stand 2.5 from the centre.
    const Vector3 s1 = across * (W / 2.0f + 1.0f);
    SpawnCube(P + off + s1, P + off - s1, offN, BW, BW, true, 1, false);

    const Vector3 s2 = across * (W / 2.0f + 0.5f);
    const Vector3 A = P + off - s2;
    const Vector3 B = P + off + s2;

    if (s.UseSingleSupportBeams) {
        RampSingleSupportBeamParameters leg;
        leg.Length = s.VerticalBeamLenght;
        // An entry for this stand replaces the default leg whole, its length as well as its angle.
        // An angle of 30 and a length of 4 put the foot about 3.46 down and 2 back.
        if (single) leg = *single;
        const Vector3 dir = Rx(leg.Angle, Vector3::down());
        const Vector3 up = Rx(90, dir);
        SpawnCube(B, B + dir * leg.Length, up, BW, BW, false, 1, false);
        SpawnCube(A, A + dir * leg.Length, up, BW, BW, false, 1, false);
        return;
    }

    const float a = s.VerticalBeamAngle;
    const float L = s.VerticalBeamLenght;
    // u leans backward and v forward by the same angle from straight down, so each side gets a
    // pair of legs spread like an A. At 30 degrees and length 4 the feet are 2 metres either way.
    const Vector3 u = RotateAbout(fwd, left, -90.0f - a);
    const Vector3 v = RotateAbout(fwd, left, a - 90.0f);
    SpawnCube(A, A + v * L, -offN, BW, BW, false, 1, false);
    SpawnCube(A, A + u * L, -offN, BW, BW, false, 1, false);
    SpawnCube(B, B + u * L, -offN, BW, BW, false, 1, false);
    SpawnCube(B, B + v * L, -offN, BW, BW, false, 1, false);

    const float spacing = s.DistanceBetweenHorizontalBeams;
    // A spacing of zero would never reach the leg's end.
    if (spacing <= 0) return;
    const float hb = s.HorizontalBeamAngle;
    const float sinA = std::sin(a * engine::Mathf::Deg2Rad);
    for (float w = spacing; w < L; w += spacing) {
        const Vector3 A2 = A + Vector3::down() * w;
        const Vector3 B2 = B + Vector3::down() * w;
        const Vector3 c = (B2 - A2).Normalized();
        const Vector3 E = RotateAbout(fwd, c, hb);
        const Vector3 K = RotateAbout(fwd, c, -hb);
        // The law of sines gives the distance from the middle line to the legs on either side, so
        // a tilted brace still ends on them. With a = 30, hb = 0 and w = 2 both are 1.155, the
        // spread of the legs at that depth.
        const float D = w * sinA / std::sin((90.0f - a + hb) * engine::Mathf::Deg2Rad);
        const float I = w * sinA / std::sin((90.0f - a - hb) * engine::Mathf::Deg2Rad);
        // Shifts the two braces by 1 and 2 centimetres along the crossbar, so that their faces do
        // not share a plane and flicker where they cross.
        const Vector3 e = c * -0.01f;
        SpawnCube(A2 + e - D * E, A2 + e + I * E, -offN, BW, BW, false, 1, false);
        SpawnCube(A2 + 2 * e + D * K, A2 + 2 * e - I * K, -offN, BW, BW, false, 1, false);
        SpawnCube(B2 + e - D * E, B2 + e + I * E, -offN, BW, BW, false, 1, false);
        SpawnCube(B2 + 2 * e + D * K, B2 + 2 * e - I * K, -offN, BW, BW, false, 1, false);
    }
}

void RampCreator::SpawnCube(const Vector3& start, const Vector3& end, const Vector3& upDirection, float x, float y,
                            bool drawEnds, float uvScale, bool) {
    const Quaternion r = Quaternion::LookRotation(end - start, upDirection);
    const Vector3 hx = r * Vector3::right() * (x / 2.0f);
    const Vector3 hy = r * Vector3::up() * (y / 2.0f);
    const Vector3 L = r * Vector3::forward() * Vector3::Distance(start, end);
    // Corners go right-top, right-bottom, left-bottom, left-top around the box's axis. The index
    // lists below depend on this order, with the far end's corners at i + 4.
    const Vector3 ring[4] = {hx + hy, hx - hy, -hx - hy, -hx + hy};
    const float us[4] = {0, x / uvScale, (x + y) / uvScale, (2 * x + y) / uvScale};
    const float vEnd = L.Magnitude() / uvScale;

    Tavri& t = _cubeTavri;
    // Boxes share one mesh, so each one's indices are offset by the vertices already there.
    const int o = static_cast<int>(t.Vertices.size());
    for (int i = 0; i < 4; ++i) {
        t.Vertices.push_back(start + ring[i]);
        t.UVs.emplace_back(us[i], 0.0f);
    }
    for (int i = 0; i < 4; ++i) {
        t.Vertices.push_back(start + ring[i] + L);
        t.UVs.emplace_back(us[i], vEnd);
    }
    for (int index : {0, 3, 4, 3, 7, 4, 3, 2, 7, 2, 6, 7, 0, 4, 1, 1, 4, 5, 1, 6, 2, 1, 5, 6})
        t.Tris.push_back(o + index);
    if (!drawEnds) return;
    // The ends get their own copies of the eight corners because they need other UVs than the
    // sides. The far end's triangles are wound the opposite way, so both ends face outward.
    for (int i = 0; i < 8; ++i) t.Vertices.push_back(t.Vertices[static_cast<std::size_t>(o + i)]);
    const Vector2 c0(0, 0), c1(x / uvScale, 0), c2(x / uvScale, y / uvScale), c3(0, y / uvScale);
    t.UVs.insert(t.UVs.end(), {c0, c1, c2, c3, c0, c1, c2, c3});
    for (int index : {8, 9, 11, 9, 10, 11, 15, 13, 12, 15, 14, 13}) t.Tris.push_back(o + index);
}

// ---- arrows and coins -----------------------------------------------------

void RampCreator::InitializeExtras() {
    // The spawn limits count per build, so a rebuild has to start them from zero.
    _numberOfCoinsSpawned = 0;
    _numberOfArrowsSpawned = 0;
    // One RampCoins serves the ramps that find it under the same root; it is created by the first
    // that finds none and then kept for later builds.
    if (!_rampCoins) {
        engine::Transform* root = LevelRoot();
        RampCoins* found = nullptr;
        if (root) {
            found = root->gameObject().GetComponentInChildren<RampCoins>(true);
        } else {
            for (engine::GameObject* go : engine::World::Current().SceneRoots(gameObject().GetScene())) {
                if ((found = go->GetComponentInChildren<RampCoins>(true))) break;
            }
        }
        if (!found) {
            engine::GameObject* holder = engine::GameObject::Create("RampCoins", gameObject().GetScene());
            if (root) holder->transform().SetParent(root, true);
            found = holder->AddComponent<RampCoins>();
        }
        _rampCoins = found;
    }
    // Coins of an earlier build sit under the RampCoins object, where the removal of the ramp's
    // children in Build does not reach them. On a first build there is no entry and nothing
    // happens.
    _rampCoins->RemoveCoins(this);
    // A fresh list: the registry keeps the old one until it lets it go.
    _coins = std::make_shared<std::vector<engine::Ref<Coin>>>();
}

bool RampCreator::ShouldCreateArrow(float x01, const Vector3& point) const {
    // Spacing is measured straight from the last arrow, not along the deck, so on a tight loop
    // arrows lie further apart in travel than the setting says.
    const ArrowParameters& a = Extras.Arrows;
    return a.CreateArrows && _numberOfArrowsSpawned < a.NumberOfArrows && x01 >= a.StartPosition01 &&
           Vector3::Distance(_lastArrowPosition, point) >= a.DistanceBetweenArrows;
}

void RampCreator::CreateArrow(float x01, const Vector3& prevPoint, const Vector3& prevDrawnPoint) {
    const ArrowParameters& a = Extras.Arrows;
    // Too small a spacing stops the whole ramp's build, not just its arrows, and is noticed when
    // the first arrow comes due.
    if (a.DistanceBetweenArrows < 0.1f) throw RampBuildError("fuu fuu");
    if (!_arrowParent) {
        engine::GameObject* parent = engine::GameObject::Create("Arrows", gameObject().GetScene());
        parent->transform().SetParent(&transform(), true);
        _arrowParent = parent;
    }
    const Vector3 p = GetPoint(x01);
    Vector3 side, n, dir;
    Frame(p, prevPoint, prevDrawnPoint, side, n, dir);
    const RampData* data = GetRampData();
    const engine::Template* original = data ? data->GetArrowTemplate(a.Type) : nullptr;
    if (original) {
        // Raises the arrow by half its height so that it rests on the surface, and moves it left
        // past the border. A width of 4, a border of 0.3 and an offset of 0.2 put it 2.5 from the
        // centre line.
        const float h = CalculateSceneObjectSize(original) / 2.0f + a.Offset.y;
        const float sideways = RampParams.Width / 2.0f + BorderParams.Width + a.Offset.x;
        // Negating both forward and up is a half turn about the side axis, so a reversed arrow is
        // also upside down.
        const float f = a.ReverseArrowDirection ? -1.0f : 1.0f;
        engine::World::Current().Instantiate(*original, p + n * h - side * sideways,
                                             Quaternion::LookRotation(f * dir, f * n), &_arrowParent->transform());
    }
    // Counted even without a template, so the spacing and the limit still advance and the next
    // sample does not try again.
    _lastArrowPosition = p;
    ++_numberOfArrowsSpawned;
}

bool RampCreator::ShouldCreateCoin(float x01, const Vector3& point) const {
    const CoinParameters& c = Extras.Coins;
    return c.AddCoins && _numberOfCoinsSpawned < c.NumberOfCoins && x01 >= c.StartPosition01 &&
           Vector3::Distance(_lastCoinPosition, point) >= c.DistanceBetweenCoins;
}

void RampCreator::CreateCoin(float x01, const Vector3& prevPoint, const Vector3& prevDrawnPoint) {
    const CoinParameters& c = Extras.Coins;
    if (c.DistanceBetweenCoins < 0.1f) throw RampBuildError("fuu fuu");
    const Vector3 p = GetPoint(x01);
    Vector3 side, n, dir;
    Frame(p, prevPoint, prevDrawnPoint, side, n, dir);
    const RampData* data = GetRampData();
    const engine::Template* original = data ? data->GetCoinTemplate() : nullptr;
    if (original) {
        const float h = CalculateSceneObjectSize(original) / 2.0f + c.OffsetY;
        // The coin starts as a child of the ramp so that it takes part in the final rotation;
        // MoveCoins re-parents it afterwards. A copy without a Coin component is not listed and
        // stays with the ramp.
        engine::GameObject* copy =
            engine::World::Current().Instantiate(*original, p + n * h, Quaternion::LookRotation(dir, n), &transform());
        Coin* coin = copy ? copy->GetComponentInChildren<Coin>(true) : nullptr;
        if (coin) _coins->emplace_back(coin);
    }
    _lastCoinPosition = p;
    ++_numberOfCoinsSpawned;
}

float RampCreator::CalculateSceneObjectSize(const engine::Template* original) {
    engine::GameObject* root = original ? original->Root() : nullptr;
    if (!root) return 0;
    std::vector<engine::MeshRenderer*> renderers;
    root->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    float tallest = 0;
    for (engine::MeshRenderer* r : renderers) {
        const auto* filter = r->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        // The absolute scale keeps a mirrored mesh from counting as negative height. The result is
        // the tallest single mesh, not the sum of several: 2 high at scale 0.5 gives 1.
        const float height = filter->sharedMesh->GetBounds().size().y * std::abs(r->transform().LossyScale().y);
        tallest = std::max(tallest, height);
    }
    return tallest;
}

void RampCreator::MoveCoins() {
    if (_coins->empty() || !_rampCoins) return;
    for (const engine::Ref<Coin>& coin : *_coins) {
        if (Coin* c = coin.Get()) c->transform().SetParent(&_rampCoins->transform(), true);
    }
    // Registers the very list this build filled, which RemoveCoins looks up on the next build.
    // With no coins nothing is registered.
    _rampCoins->AddCoins(this, _coins);
}
