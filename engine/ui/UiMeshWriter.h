#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Appends a graphic's triangles to the draw list: local points through the
/// current local-to-screen matrix, colours times the group alpha, batches
/// split where the texture or the clip changes.
class UiMeshWriter {
public:
    explicit UiMeshWriter(UiDrawList& list) : list_(&list) {}
    /// The list written from now on.
    void SetTarget(UiDrawList& list) { list_ = &list; }

    void SetTransform(const Matrix4x4& localToScreen, bool projective);
    void SetAlpha(float alpha) { alpha_ = alpha; }
    void SetClip(bool clipped, const Rect& clip);
    /// Texture coordinates written after this are taken at the texture's present size.
    void SetTexture(const Texture2D* texture);
    /// Drawing a shadow or outline copy: offset in local units, and the colour used instead.
    void SetEffect(const Vector2& offset, Color32 color, bool useGraphicAlpha);
    void ClearEffect() { effect_ = false; }

    /// A quad; `topShift` slants the top edge (italics).
    void Quad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, Color32 color,
              float topShift = 0);
    /// A fan around points[0]; `count` points with their texture coordinates.
    void Fan(const Vector2* points, const Vector2* uvs, int count, Color32 color);

    /// What writing a graphic did besides adding triangles, in order: a texture set (at the size it had
    /// then), or a batch closed over `indices` more indices. Kept with the triangles, it lets them be
    /// added again as written.
    struct Step {
        const Texture2D* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint32_t indices = 0;  // 0: a texture set
        friend bool operator==(const Step&, const Step&) = default;
    };
    /// The steps of what is written from now on go to `steps` (null: nowhere).
    void Record(std::vector<Step>* steps) { steps_ = steps; }
    /// The local point of each vertex written from now on, its effect's offset added, goes to `locals`
    /// (null: nowhere): Place of the same point through another matrix moves the vertex as writing it
    /// there would.
    void RecordLocals(std::vector<Vector2>* locals) { locals_ = locals; }
    /// Where a local point lands on the screen through `localToScreen`, as a written vertex does.
    static Vector2 Place(const Matrix4x4& localToScreen, bool projective, const Vector2& local);
    /// Whether the textures of `steps` still have the sizes they were written at.
    static bool StillFits(const std::vector<Step>& steps);
    /// Adds triangles written before, their indices counted from their first vertex, and takes their
    /// steps again: the list ends as writing the same graphic here would leave it.
    void Replay(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                const std::vector<Step>& steps);
    UiDrawList& Target() const { return *list_; }

    /// Starts a pass over the screen: forgets the textures written so far.
    void BeginPass() { seenCount_ = 0; }
    /// A texture written in this pass has changed size since it was first
    /// written (a font atlas grown by a later text's new glyphs): what was
    /// written before points at the wrong texels.
    bool TexturesResized() const;

    /// A texture written in a pass, at the size it had then.
    struct Seen {
        const Texture2D* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    using SeenTextures = std::array<Seen, 16>;  // a screen uses a handful; more go unchecked
    const SeenTextures& Textures() const { return seen_; }
    int TextureCount() const { return seenCount_; }
    /// True when a texture of `seen` no longer has the size it was written at.
    static bool Resized(const SeenTextures& seen, int count);

private:
    UiVertex Make(const Vector2& p, const Vector2& uv, Color32 c) const;
    void Batch(std::uint32_t indices);

    UiDrawList* list_;
    Matrix4x4 matrix_ = Matrix4x4::identity();
    bool projective_ = false;
    float alpha_ = 1.0f;
    bool clipped_ = false;
    Rect clip_;
    const Texture2D* texture_ = nullptr;
    bool effect_ = false;
    Vector2 effectOffset_;
    Color32 effectColor_;
    bool effectUsesAlpha_ = true;
    SeenTextures seen_{};
    int seenCount_ = 0;
    std::vector<Step>* steps_ = nullptr;
    std::vector<Vector2>* locals_ = nullptr;
};

}  // namespace engine
