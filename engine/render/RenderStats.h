#pragma once

namespace engine {

/// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    /// Static batches drawn (each one draw call however many renderers it holds).
    int staticBatches = 0;
    /// Meshes (re)uploaded and static batches (re)built this frame.
    int meshUploads = 0;
    /// Of drawCalls, those that drew the shadow map.
    int shadowDrawCalls = 0;
    int batchBuilds = 0;
    /// Draws that each held several small moving meshes of one material.
    int dynamicBatches = 0;
    /// Bytes of vertices and indices made this frame and sent to the GPU: the batches, the shadow casters'
    /// positions, particle sprites, lines and the UI.
    long long streamedBytes = 0;
};

}  // namespace engine
