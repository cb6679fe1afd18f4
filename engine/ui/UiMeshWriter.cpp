/*
 * Builds the vertices, indices and batches of a draw list. Quad and Fan pass their points through
 * Make, append indices, then call Batch, which extends the last batch or opens a new one under the
 * current texture and clip. Setters affect only what is written after them. While recording,
 * texture changes and index counts are also kept as steps, from which Replay can add saved
 * triangles to a list again.
 */
#include "engine/ui/UiMeshWriter.h"

#include "engine/graphics/Texture2D.h"

namespace engine {

void UiMeshWriter::SetTexture(const Texture2D* texture) {
    texture_ = texture;
    if (steps_) steps_->push_back({texture, texture ? texture->Width() : 0, texture ? texture->Height() : 0, 0});
    if (!texture) return;
    // A texture already seen keeps its first size, so a resize between two uses in one pass is
    // still noticed.
    for (int i = 0; i < seenCount_; ++i) {
        if (seen_[static_cast<std::size_t>(i)].texture == texture) return;
    }
    if (seenCount_ < static_cast<int>(seen_.size()))
        seen_[static_cast<std::size_t>(seenCount_++)] = {texture, texture->Width(), texture->Height()};
}

bool UiMeshWriter::TexturesResized() const { return Resized(seen_, seenCount_); }

bool UiMeshWriter::Resized(const SeenTextures& seen, int count) {
    for (int i = 0; i < count; ++i) {
        const Seen& s = seen[static_cast<std::size_t>(i)];
        // Reads through the stored pointers, so the textures must still be alive when this is
        // called.
        if (s.texture->Width() != s.width || s.texture->Height() != s.height) return true;
    }
    return false;
}

void UiMeshWriter::SetTransform(const Matrix4x4& m, bool projective) {
    matrix_ = m;
    projective_ = projective;
}

void UiMeshWriter::SetClip(bool clipped, const Rect& clip) {
    clipped_ = clipped;
    clip_ = clip;
}

void UiMeshWriter::SetEffect(const Vector2& offset, Color32 color, bool useGraphicAlpha) {
    effect_ = true;
    effectOffset_ = offset;
    effectColor_ = color;
    effectUsesAlpha_ = useGraphicAlpha;
}

Vector2 UiMeshWriter::Place(const Matrix4x4& localToScreen, bool projective, const Vector2& local) {
    const Vector3 s =
        projective ? localToScreen.MultiplyPoint(Vector3(local)) : localToScreen.MultiplyPoint3x4(Vector3(local));
    return {s.x, s.y};
}

UiVertex UiMeshWriter::Make(const Vector2& p, const Vector2& uv, Color32 c) const {
    Vector2 local = p;
    if (effect_) {
        local += effectOffset_;
        // The effect's alpha is scaled by the graphic's: 128 and 128 give 128 * 128 / 255 = 64.
        const std::uint8_t a =
            effectUsesAlpha_ ? static_cast<std::uint8_t>(effectColor_.a * c.a / 255) : effectColor_.a;
        c = {effectColor_.r, effectColor_.g, effectColor_.b, a};
    }
    if (locals_) locals_->push_back(local);
    // Adding 0.5 rounds to nearest: 255 at a group alpha of 0.5 gives 128. alpha_ has to stay
    // within 0..1 for the result to fit a byte.
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * alpha_ + 0.5f);
    return {Place(matrix_, projective_, local), uv, c};
}

bool UiMeshWriter::StillFits(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.indices == 0 && s.texture && (s.texture->Width() != s.width || s.texture->Height() != s.height))
            return false;
    }
    return true;
}

void UiMeshWriter::Replay(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                          const std::vector<Step>& steps) {
    const auto base = static_cast<std::uint32_t>(list_->vertices.size());
    // Saved vertices are already screen positions with their final colours, so the current matrix,
    // alpha and effect are not applied. The current clip is, through Batch.
    list_->vertices.insert(list_->vertices.end(), vertices.begin(), vertices.end());
    std::size_t next = 0;
    for (const Step& s : steps) {
        if (s.indices == 0) {
            // Going through SetTexture also enters the texture in this pass's seen list and in any
            // recording under way.
            SetTexture(s.texture);
            continue;
        }
        // Saved indices count from the graphic's first vertex: with 100 vertices already in the
        // list, index 2 becomes 102.
        for (std::uint32_t k = 0; k < s.indices; ++k) list_->indices.push_back(base + indices[next + k]);
        next += s.indices;
        Batch(s.indices);
    }
}

// Call this after the indices are appended, since it finds the run's start by counting back from
// the end. The count must not be 0, which marks a texture step.
void UiMeshWriter::Batch(std::uint32_t indices) {
    if (steps_) {
        // Batches closed one after another, with no texture set between, join as one: the first joins the
        // list's last batch or starts one exactly when their sum would, and the rest join it.
        if (!steps_->empty() && steps_->back().indices != 0)
            steps_->back().indices += indices;
        else
            steps_->push_back({nullptr, 0, 0, indices});
    }
    auto& batches = list_->batches;
    // Joining needs the same texture and clip and adjoining indices. After a second quad the list
    // holds 12: the last batch ends at 0 + 6 and the new run starts at 12 - 6, so it grows to 12.
    // Clip rectangles are ignored when neither is clipped.
    const bool same = !batches.empty() && batches.back().texture == texture_ && batches.back().clipped == clipped_ &&
                      (!clipped_ || batches.back().clip == clip_) &&
                      batches.back().firstIndex + batches.back().indexCount ==
                          static_cast<std::uint32_t>(list_->indices.size()) - indices;
    if (same) {
        batches.back().indexCount += indices;
        return;
    }
    UiDrawBatch b;
    b.texture = texture_;
    b.firstIndex = static_cast<std::uint32_t>(list_->indices.size()) - indices;
    b.indexCount = indices;
    b.clipped = clipped_;
    b.clip = clip_;
    batches.push_back(b);
}

void UiMeshWriter::Quad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                        Color32 color, float topShift) {
    // An effect may draw with its own alpha, so a transparent graphic is skipped only without one.
    if (color.a == 0 && !effect_) return;
    const auto base = static_cast<std::uint32_t>(list_->vertices.size());
    list_->vertices.push_back(Make(min, uvMin, color));
    list_->vertices.push_back(Make({min.x + topShift, max.y}, {uvMin.x, uvMax.y}, color));
    list_->vertices.push_back(Make({max.x + topShift, max.y}, uvMax, color));
    list_->vertices.push_back(Make({max.x, min.y}, {uvMax.x, uvMin.y}, color));
    // Corners run lower left, upper left, upper right, lower right; the two triangles share the
    // diagonal from the first to the third.
    const std::uint32_t idx[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    list_->indices.insert(list_->indices.end(), idx, idx + 6);
    Batch(6);
}

// The points must form a convex outline, or at least one fully visible from points[0], or
// triangles will overlap. Five points give (0,1,2), (0,2,3) and (0,3,4), which is 9 indices.
void UiMeshWriter::Fan(const Vector2* points, const Vector2* uvs, int count, Color32 color) {
    if (count < 3) return;
    const auto base = static_cast<std::uint32_t>(list_->vertices.size());
    for (int i = 0; i < count; ++i) list_->vertices.push_back(Make(points[i], uvs[i], color));
    for (int i = 1; i + 1 < count; ++i) {
        list_->indices.push_back(base);
        list_->indices.push_back(base + static_cast<std::uint32_t>(i));
        list_->indices.push_back(base + static_cast<std::uint32_t>(i) + 1);
    }
    Batch(static_cast<std::uint32_t>(3 * (count - 2)));
}

}  // namespace engine
