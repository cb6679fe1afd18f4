#pragma once

#include <vector>

#include "core/RingQueue.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "modes/endless/EndlessBiome.h"
#include "modes/endless/EndlessRandom.h"

class BackgroundPart;
namespace engine {
class SceneRenderSettings;
}

/// The never-ending backdrop behind the endless road: a far row and a nearer
/// in-between row of large tiles. A tile the car has left behind moves ahead
/// of its row, at a height that follows the road, so that a few tiles serve
/// the whole run. It also owns the biome of the backdrop and the fog colour
/// of each biome, and gives the look back to the scene beneath when the level goes.
class InfiniteBackground : public engine::Behaviour {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"BackGroundTileSize", 1, 1e5},
        {"AmountOfBiomes", 0, 64},
    };
    static void Describe(engine::Fields<InfiniteBackground>& f);

    static InfiniteBackground* Instance;

    /// Road points held per row without growing the queue.
    static constexpr int ReservedPoints = 2048;

    // Authored.
    std::vector<engine::AssetRef<engine::Template>> BackgroundObjects0;
    std::vector<engine::AssetRef<engine::Template>> BackgroundObjects1;
    std::vector<engine::AssetRef<engine::Template>> InbetweenObjects0;
    std::vector<engine::AssetRef<engine::Template>> InbetweenObjects1;
    float BackGroundTileSize = 1200;
    float BackgroundZ = -75;
    float minBackgroundRnd = 50;
    float maxBackgroundRnd = 90;
    float minInbetweenRnd = 40;
    float maxInbetweenRnd = 80;
    float lastXSpotBackground = -1400;
    float lastXSpotInbetween = -1400;
    EndlessBiome currentBiome = EndlessBiome::Desert;
    int AmountOfBiomes = 2;
    engine::Ref<engine::SceneRenderSettings> fogPara;
    std::vector<engine::Color> fogColors;

    // State.
    RingQueue<engine::Ref<BackgroundPart>> currentBackgrounds;
    RingQueue<engine::Ref<BackgroundPart>> currentInbetweens;
    RingQueue<engine::Ref<BackgroundPart>> deletingBackgrounds;
    RingQueue<engine::Ref<BackgroundPart>> deletingInbetweens;
    RingQueue<engine::Vector2> plankPositions;
    RingQueue<engine::Vector2> plankPositionsInbetween;
    float backgroundY = 0;
    float InbetweenY = 0;
    bool biomeChange = false;

    /// A road point (x and y) for both rows.
    void AddPlank(const engine::Vector3& plankPos);
    /// Moves on the rearmost tile of each row when it is free and the road ahead is known.
    void MoveBackGroundTile(float x = 0, float y = 0);
    /// The road restarts at `x` near the origin, in the next biome.
    void TeleportToStart(float x);
    /// The current biome's fog colour, applied.
    void SetFog();
    EndlessBiome GetNewBiome() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<engine::AssetRef<engine::Template>>& Far(EndlessBiome biome);
    std::vector<engine::AssetRef<engine::Template>>& Inbetween(EndlessBiome biome);
    /// A template of `list`, never the one picked last.
    engine::Template* Pick(std::vector<engine::AssetRef<engine::Template>>& list);
    BackgroundPart* Make(engine::Template* from, const engine::Vector3& at);
    /// An idle tile of `from` put at `at` (made only when none waits).
    BackgroundPart* Take(engine::Template* from, const engine::Vector3& at);
    /// A retired tile parked out of sight, idle again.
    void Retire(BackgroundPart& tile);
    /// Takes road points until one lies beyond `beyondX`; its height less 30.
    static bool FindHeight(RingQueue<engine::Vector2>& points, float beyondX, float& y);
    bool MoveRow(RingQueue<engine::Ref<BackgroundPart>>& row, RingQueue<engine::Vector2>& points, float& lastX,
                 float& foundY, float lo, float hi);
    void SwitchBiome(EndlessBiome biome);

    struct Made {
        engine::Template* source = nullptr;
        engine::Ref<BackgroundPart> tile;
        bool busy = false;
    };
    /// Copies of each template made at the start: a biome change takes its tiles from
    /// them and the tiles it retires become idle again, so a run makes and destroys none.
    static constexpr int FarCopies = 3;
    static constexpr int InbetweenCopies = 2;
    std::vector<Made> made_;
    EndlessRandom tiles_;
    bool started_ = false;
};
