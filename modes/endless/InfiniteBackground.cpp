/*
 * Keeps two rows of backdrop tiles going by moving the rearmost tile of a row ahead of the others.
 * AddPlank queues road points, and MoveBackGroundTile uses them up to find the height for each
 * moved tile. Start fills a pool of parked tiles from which both rows are built. TeleportToStart
 * drops the old road's points, resets where the rows go on and swaps in the next biome's tiles;
 * the old tiles wait in the deleting queues until they are free and go back to the pool.
 */
#include "modes/endless/InfiniteBackground.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SceneRenderSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "modes/endless/BackgroundPart.h"

using engine::Vector2;
using engine::Vector3;

InfiniteBackground* InfiniteBackground::Instance = nullptr;

namespace {
// Where idle tiles wait, far below anything the camera shows.
const Vector3 Parking{0, -20000, 0};
}  // namespace

void InfiniteBackground::Describe(engine::Fields<InfiniteBackground>& f) {
    f("BackgroundObjects0", &InfiniteBackground::BackgroundObjects0);
    f("BackgroundObjects1", &InfiniteBackground::BackgroundObjects1);
    f("InbetweenObjects0", &InfiniteBackground::InbetweenObjects0);
    f("InbetweenObjects1", &InfiniteBackground::InbetweenObjects1);
    f("BackGroundTileSize", &InfiniteBackground::BackGroundTileSize);
    f("BackgroundZ", &InfiniteBackground::BackgroundZ);
    f("minBackgroundRnd", &InfiniteBackground::minBackgroundRnd);
    f("maxBackgroundRnd", &InfiniteBackground::maxBackgroundRnd);
    f("minInbetweenRnd", &InfiniteBackground::minInbetweenRnd);
    f("maxInbetweenRnd", &InfiniteBackground::maxInbetweenRnd);
    f("lastXSpotBackground", &InfiniteBackground::lastXSpotBackground);
    f("lastXSpotInbetween", &InfiniteBackground::lastXSpotInbetween);
    f("currentBiome", &InfiniteBackground::currentBiome);
    f("AmountOfBiomes", &InfiniteBackground::AmountOfBiomes);
    f("fogPara", &InfiniteBackground::fogPara);
    f("fogColors", &InfiniteBackground::fogColors);
}

void InfiniteBackground::Awake() {
    Instance = this;
    for (auto* row : {&currentBackgrounds, &currentInbetweens, &deletingBackgrounds, &deletingInbetweens})
        row->Reserve(8);
    plankPositions.Reserve(ReservedPoints);
    plankPositionsInbetween.Reserve(ReservedPoints);
}

void InfiniteBackground::OnDestroy() {
    // A newer instance may already hold the slot, so it is cleared only if it is still this one.
    if (Instance == this) Instance = nullptr;
    // Without Start this object has not applied its fog, so there is no look to give back.
    if (!started_) return;
    // The menu and the next level get back the look of the scene beneath (the base scene's).
    std::vector<engine::SceneRenderSettings*> looks;
    engine::World::Current().FindObjectsOfType(looks);
    for (engine::SceneRenderSettings* look : looks) {
        // fogPara is skipped because it holds this level's own fog colour. The first other active
        // look is applied and the search ends.
        if (look == fogPara.Get() || !look->IsActiveAndEnabled()) continue;
        look->Apply();
        break;
    }
}

std::vector<engine::AssetRef<engine::Template>>& InfiniteBackground::Far(EndlessBiome biome) {
    // Any biome other than City falls back to the first list.
    return biome == EndlessBiome::City ? BackgroundObjects1 : BackgroundObjects0;
}

std::vector<engine::AssetRef<engine::Template>>& InfiniteBackground::Inbetween(EndlessBiome biome) {
    return biome == EndlessBiome::City ? InbetweenObjects1 : InbetweenObjects0;
}

void InfiniteBackground::Start() {
    started_ = true;
    tiles_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Tiles));
    const float z = transform().Position().z;
    std::size_t copies = 0;
    // With two far templates and one in-between template per biome this gives 2 * (3 * 2 + 2 * 1)
    // = 16 tiles.
    for (auto biome : {EndlessBiome::Desert, EndlessBiome::City})
        copies += FarCopies * Far(biome).size() + InbetweenCopies * Inbetween(biome).size();
    made_.reserve(copies);
    for (auto biome : {EndlessBiome::Desert, EndlessBiome::City}) {
        for (auto [list, n] : {std::pair{&Far(biome), FarCopies}, std::pair{&Inbetween(biome), InbetweenCopies}})
            for (const auto& t : *list)
                for (int i = 0; i < n; ++i)
                    if (BackgroundPart* tile = Make(t.Get(), Parking)) made_.push_back({t.Get(), tile, false});
    }
    // Built from rear to front, because MoveRow takes the front of the queue for the rearmost
    // tile. With the default numbers the tiles stand at x -5000, -3800 and -2600.
    for (int n = 3; n >= 1; --n) {
        if (BackgroundPart* tile =
                Take(Pick(Far(currentBiome)), {lastXSpotBackground - BackGroundTileSize * n, -100, z + BackgroundZ}))
            currentBackgrounds.PushBack(tile);
    }
    if (!Inbetween(currentBiome).empty()) {
        for (int n = 1; n >= 0; --n) {
            if (BackgroundPart* tile =
                    Take(Pick(Inbetween(currentBiome)), {lastXSpotInbetween - BackGroundTileSize * (n + 1), -50, z}))
                currentInbetweens.PushBack(tile);
        }
    }
    SetFog();
}

engine::Template* InfiniteBackground::Pick(std::vector<engine::AssetRef<engine::Template>>& list) {
    const int m = static_cast<int>(list.size());
    if (m == 0) return nullptr;
    // The range leaves out the last entry, the previous pick. From A, B, C a draw of 0 picks A and
    // leaves B, C, A, so the next pick is B or C. Two templates simply alternate, and a single one
    // is repeated. The member list itself is reordered, so its authored order is lost.
    const int index = m >= 2 ? tiles_.Range(0, m - 1) : 0;
    engine::Template* picked = list[static_cast<std::size_t>(index)].Get();
    // The latest pick goes last, where the next draw cannot reach it.
    if (m > 1) std::rotate(list.begin() + index, list.begin() + index + 1, list.end());
    return picked;
}

BackgroundPart* InfiniteBackground::Make(engine::Template* from, const Vector3& at) {
    if (!from || !from->Root()) return nullptr;
    engine::GameObject* made =
        engine::World::Current().Instantiate(*from, at, engine::Quaternion::identity(), &transform());
    return made ? made->GetComponent<BackgroundPart>() : nullptr;
}

BackgroundPart* InfiniteBackground::Take(engine::Template* from, const Vector3& at) {
    for (Made& m : made_) {
        BackgroundPart* tile = m.tile.Get();
        // Only a copy of the same template will do; the other biome's idle tiles stay parked.
        if (m.busy || m.source != from || !tile) continue;
        m.busy = true;
        tile->transform().SetPosition(at);
        // As a new tile: one the car is taken to have been over.
        tile->canBeMoved = false;
        tile->entered = true;
        return tile;
    }
    BackgroundPart* tile = Make(from, at);
    // A tile made late joins the pool as busy, so that Retire can find it and later calls can
    // reuse it.
    if (tile) made_.push_back({from, tile, true});
    return tile;
}

void InfiniteBackground::Retire(BackgroundPart& tile) {
    tile.transform().SetPosition(Parking);
    // Only the pool entry is freed here; the caller must already have taken the tile out of its
    // queue, or two rows could hold it.
    for (Made& m : made_)
        if (m.tile.Get() == &tile) m.busy = false;
}

void InfiniteBackground::AddPlank(const Vector3& plankPos) {
    // Each row has its own copy of the points, since FindHeight removes what it reads and the rows
    // move on at different times.
    plankPositions.PushBack({plankPos.x, plankPos.y});
    plankPositionsInbetween.PushBack({plankPos.x, plankPos.y});
}

// Points are used up even when the search fails, and `y` is then left alone. With beyondX at 400,
// points at x 380 and 410 are both taken, and the second gives the height.
bool InfiniteBackground::FindHeight(RingQueue<Vector2>& points, float beyondX, float& y) {
    while (!points.Empty()) {
        const Vector2 p = points.TakeFront();
        if (p.x > beyondX) {
            y = p.y - 30;
            return true;
        }
    }
    return false;
}

bool InfiniteBackground::MoveRow(RingQueue<engine::Ref<BackgroundPart>>& row, RingQueue<Vector2>& points, float& lastX,
                                 float& foundY, float lo, float hi) {
    if (row.Empty()) return false;
    BackgroundPart* rear = row.Front().Get();
    // Tested before the height search, which would otherwise use up road points while no tile is
    // free to move. Only the front tile is looked at, so the row keeps its order.
    if (!rear || !rear->canBeMoved) return false;
    // The road must be known to half a tile beyond the new spot. With lastX at -1400 and tiles of
    // 1200, the tile goes to -200 once a point beyond 400 is queued. Points dropped by a failed
    // search are no loss: the limit only grows until a teleport resets it.
    if (!FindHeight(points, lastX + 1.5f * BackGroundTileSize, foundY)) return false;
    // For a far tile over a road point at height 10, foundY is -20 and the default range of 50 to
    // 90 puts the tile between 30 and 70.
    const float y = tiles_.Range(lo, hi) + foundY;
    engine::Transform& t = rear->transform();
    t.SetPosition({lastX + BackGroundTileSize, y, t.Position().z});
    rear->ResetBackground();
    // The moved tile is now the foremost, so it goes to the back of the queue and the next
    // rearmost comes to the front.
    row.PushBack(row.TakeFront());
    lastX += BackGroundTileSize;
    return true;
}

// Both arguments are ignored. One call moves at most one tile per row and retires at most one from
// each deleting queue, which spreads the work over many calls.
void InfiniteBackground::MoveBackGroundTile(float, float) {
    MoveRow(currentBackgrounds, plankPositions, lastXSpotBackground, backgroundY, minBackgroundRnd, maxBackgroundRnd);
    MoveRow(currentInbetweens, plankPositionsInbetween, lastXSpotInbetween, InbetweenY, minInbetweenRnd,
            maxInbetweenRnd);
    if (!biomeChange) return;
    for (auto* retired : {&deletingBackgrounds, &deletingInbetweens}) {
        if (retired->Empty()) continue;
        BackgroundPart* oldest = retired->Front().Get();
        // A tile that no longer exists is dropped, or it would block the queue and biomeChange
        // would stay set.
        if (!oldest) {
            retired->PopFront();
        } else if (oldest->canBeMoved) {
            retired->PopFront();
            Retire(*oldest);
        }
    }
    if (deletingBackgrounds.Empty() && deletingInbetweens.Empty()) biomeChange = false;
}

void InfiniteBackground::TeleportToStart(float x) {
    for (auto* points : {&plankPositions, &plankPositionsInbetween}) {
        while (!points->Empty()) {
            const Vector2 p = points->TakeFront();
            // Ends at the first point within 50 units of the restart, which is removed too; what
            // follows it belongs to the new road. With no such point the queue ends up empty.
            if (std::fabs(x - p.x) < 50) break;
        }
    }
    // Set so that the next far tile lands at `x` itself and the next in-between tile half a tile
    // beyond it, 600 units with tiles of 1200. This staggers the seams of the two rows.
    lastXSpotBackground = x - BackGroundTileSize;
    lastXSpotInbetween = x - 0.5f * BackGroundTileSize;
    SwitchBiome(GetNewBiome());
}

EndlessBiome InfiniteBackground::GetNewBiome() const {
    const int next = static_cast<int>(currentBiome) + 1;
    // With two biomes 0 leads to 1 and 1 back to 0. An AmountOfBiomes of 0 or 1 gives biome 0 each
    // time.
    return static_cast<EndlessBiome>(next >= AmountOfBiomes ? 0 : next);
}

void InfiniteBackground::SwitchBiome(EndlessBiome biome) {
    currentBiome = biome;
    const float z = transform().Position().z;
    // Each new tile joins at the back as an old one leaves the front, so a row of three is fully
    // exchanged. The new tiles wait behind the start, at x -2400 with tiles of 1200, until MoveRow
    // brings them ahead.
    for (int i = 0; i < 3; ++i) {
        if (BackgroundPart* tile = Take(Pick(Far(biome)), {-2 * BackGroundTileSize, 0, z + BackgroundZ}))
            currentBackgrounds.PushBack(tile);
        if (!currentBackgrounds.Empty()) deletingBackgrounds.PushBack(currentBackgrounds.TakeFront());
    }
    // A biome without in-between tiles leaves that row empty, and MoveRow then does nothing for
    // it.
    if (Inbetween(biome).empty()) {
        for (int i = 0; i < 2 && !currentInbetweens.Empty(); ++i)
            deletingInbetweens.PushBack(currentInbetweens.TakeFront());
    } else {
        const int before = static_cast<int>(currentInbetweens.Size());
        for (int i = 0; i < 2; ++i) {
            if (BackgroundPart* tile = Take(Pick(Inbetween(biome)), {-2 * BackGroundTileSize, 0, z}))
                currentInbetweens.PushBack(tile);
            // If the row was empty before, the tile at the front is one just added, and it must
            // not be retired at once.
            if (before > 0 && !currentInbetweens.Empty()) deletingInbetweens.PushBack(currentInbetweens.TakeFront());
        }
    }
    // Makes MoveBackGroundTile start to empty the deleting queues; it clears the flag when both
    // are empty.
    biomeChange = true;
}

void InfiniteBackground::SetFog() {
    engine::SceneRenderSettings* look = fogPara.Get();
    const auto biome = static_cast<std::size_t>(currentBiome);
    // A biome without a colour of its own keeps the fog that is already applied.
    if (!look || biome >= fogColors.size()) return;
    look->settings.fogColor = fogColors[biome];
    look->Apply();
}
