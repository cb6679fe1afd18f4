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
};

}  // namespace engine
