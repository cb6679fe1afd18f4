/*
 * Turns a sprite or plain colour into quads or a triangle fan. Populate picks the texture, shrinks
 * the rectangle if the aspect must be kept, and branches on the type; cases that cannot or need
 * not be cut up fall through to one stretched quad at the end. Radial fills go to Radial, which
 * walks the rectangle's outline and takes texture coordinates from UvAt. AddDrawState hashes the
 * component fields that Populate reads, so the two need to change together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiStateHash.h"

namespace engine {
namespace {

// Maps a point in r to the same relative place in uv: with r starting at 100 and 200 wide, x = 150
// is a quarter of the way across. A rectangle with no width or height maps to the start of uv
// instead of dividing by zero.
Vector2 UvAt(const Rect& r, const Rect& uv, const Vector2& p) {
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

}  // namespace

void Image::Describe(Fields<Image>& f) {
    f.Base<Graphic>();
    f("sprite", &Image::sprite);
    f("type", &Image::type);
    f("preserveAspect", &Image::preserveAspect);
    f("fillCenter", &Image::fillCenter);
    f("fillMethod", &Image::fillMethod);
    f("fillAmount", &Image::fillAmount);
    f("fillClockwise", &Image::fillClockwise);
    f("fillOrigin", &Image::fillOrigin);
    f.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    const Rect r = sprite->TextureRect();
    rt->SetSizeWithCurrentAnchors(0, r.width);
    rt->SetSizeWithCurrentAnchors(1, r.height);
}

Vector2 Image::PreferredSize(RectTransform&) { return sprite ? sprite->TextureRect().size() : Vector2{}; }

void Image::AddDrawState(UiStateHash& h, RectTransform&, const Rect&) {
    h.Add(color);
    const Sprite* s = sprite.Get();
    h.Add(s);
    // The texture is added besides the sprite, so the same sprite object with another texture
    // hashes differently.
    h.Add(s ? static_cast<const void*>(s->texture.Get()) : nullptr);
    h.Add(static_cast<int>(type));
    h.Add(preserveAspect);
    h.Add(fillCenter);
    h.Add(static_cast<int>(fillMethod));
    h.Add(fillAmount);
    h.Add(fillClockwise);
    h.Add(fillOrigin);
}

void Image::Populate(UiMeshWriter& w, RectTransform& rt) {
    Rect r = rt.rect();
    const Sprite* s = sprite.Get();
    w.SetTexture(s ? s->texture.Get() : nullptr);
    const Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
    const Color32 c = color;
    if (preserveAspect && s && (type == ImageType::Simple || type == ImageType::Filled)) {
        const Rect tr = s->TextureRect();
        // Both ratios below need non-zero sizes. A square sprite in a 200 by 100 rectangle has
        // aspect 1 against 2, so the width drops to 100 and the result is centred again.
        if (tr.width > 0 && tr.height > 0 && r.width > 0 && r.height > 0) {
            const float aspect = tr.width / tr.height;
            const Vector2 center = r.center();
            if (r.width / r.height > aspect) {
                r.width = r.height * aspect;
            } else {
                r.height = r.width / aspect;
            }
            r.SetCenter(center);
        }
    }
    switch (type) {
        case ImageType::Sliced: {
            const Vector4 b = s ? s->border : Vector4{};
            // Without a sprite or a positive border there is nothing to slice, and the plain quad
            // below is drawn.
            if (!s || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) break;
            const Rect tr = s->TextureRect();
            // Borders shrink together when the rectangle is smaller than they are.
            const float fx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
            const float fy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
            const float xs[4] = {r.xMin(), r.xMin() + b.x * fx, r.xMax() - b.z * fx, r.xMax()};
            const float ys[4] = {r.yMin(), r.yMin() + b.y * fy, r.yMax() - b.w * fy, r.yMax()};
            // The texture cuts use the full borders even when the drawn ones have shrunk, so a
            // border is squeezed and not cropped. A border of 8 on a 32 pixel sprite cuts a
            // quarter of the way into uv.
            const float us[4] = {uv.xMin(), uv.xMin() + uv.width * b.x / tr.width,
                                 uv.xMax() - uv.width * b.z / tr.width, uv.xMax()};
            const float vs[4] = {uv.yMin(), uv.yMin() + uv.height * b.y / tr.height,
                                 uv.yMax() - uv.height * b.w / tr.height, uv.yMax()};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !fillCenter) continue;
                    // Columns and rows without extent give no quad. Borders of 30 and 10 on a
                    // width of 20 shrink to 15 and 5, which leaves the middle column empty.
                    if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                    w.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
                }
            }
            return;
        }
        case ImageType::Filled: {
            const float amount = Mathf::Clamp01(fillAmount);
            if (amount <= 0) return;
            if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
                const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
                Rect fr = r, fuv = uv;
                // Rectangle and texture are cut by the same fraction, so the picture is uncovered
                // rather than squashed.
                const float size = r.size()[axis] * amount, usize = uv.size()[axis] * amount;
                // Origin 1 keeps the far edge and moves the near one: a quarter of a span from 0
                // to 200 covers 150 to 200. Other values fill from the left or bottom.
                if (fillOrigin == 1) {
                    if (axis == 0) {
                        fr.SetXMin(r.xMax() - size);
                        fuv.SetXMin(uv.xMax() - usize);
                    } else {
                        fr.SetYMin(r.yMax() - size);
                        fuv.SetYMin(uv.yMax() - usize);
                    }
                } else if (axis == 0) {
                    fr.width = size;
                    fuv.width = usize;
                } else {
                    fr.height = size;
                    fuv.height = usize;
                }
                w.Quad(fr.min(), fr.max(), fuv.min(), fuv.max(), c);
                return;
            }
            Radial(w, r, uv, c);
            return;
        }
        default:
            break;
    }
    w.Quad(r.min(), r.max(), uv.min(), uv.max(), c);
}

// Builds a fan from the centre, the point where the sweep starts, the rectangle corners it passes
// and the point where it ends. Angles are in degrees, counter-clockwise from the right.
void Image::Radial(UiMeshWriter& w, const Rect& r, const Rect& uv, Color32 c) const {
    const float amount = Mathf::Clamp01(fillAmount);
    // Wraps any origin into 0 to 3, negatives included: -1 becomes 3 and 6 becomes 2.
    const int o = ((fillOrigin % 4) + 4) % 4;
    Vector2 center;
    float startDeg, sweep;
    switch (fillMethod) {
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
            center = corners[o];
            sweep = 90;
            // Clockwise from the corner's edge that runs counter-clockwise of the quadrant.
            static constexpr float kStart[4] = {90, 0, 270, 180};
            // From the bottom left corner the quadrant spans 0 to 90, so a clockwise fill starts
            // at 90 and a counter-clockwise one at 0.
            startDeg = fillClockwise ? kStart[o] : kStart[o] - 90;
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 mids[4] = {
                {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
            center = mids[o];
            sweep = 180;
            static constexpr float kStart[4] = {180, 90, 0, 270};
            startDeg = fillClockwise ? kStart[o] : kStart[o] - 180;
            break;
        }
        default: {
            center = r.center();
            sweep = 360;
            static constexpr float kStart[4] = {270, 0, 90, 180};
            startDeg = kStart[o];
            break;
        }
    }
    // Counter-clockwise partial fills start at the far end of their range and run back.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float angle = sweep * amount;
    // Follows a ray from the centre to the nearest side it faces. The thresholds matter when the
    // centre lies on a side: at 90 degrees the cosine can be a hair below zero, and the left side
    // at distance 0 would pull the point back to the centre.
    auto boundary = [&](float deg) {
        const float rad = deg * Mathf::Deg2Rad;
        const Vector2 d{std::cos(rad), std::sin(rad)};
        float t = INFINITY;
        if (d.x > 1e-6f) t = std::min(t, (r.xMax() - center.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.xMin() - center.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.yMax() - center.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.yMin() - center.y) / d.y);
        if (!std::isfinite(t)) t = 0;
        return center + d * t;
    };
    // Seven points at most: centre, start, four corners and end.
    Vector2 pts[8];
    float progress[4];
    int n = 0;
    pts[n++] = center;
    pts[n++] = boundary(startDeg);
    // Rectangle corners strictly inside the swept angle, in sweep order.
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    Vector2 inside[4];
    int k = 0;
    for (const Vector2& cr : corners) {
        const Vector2 d = cr - center;
        // A corner that is itself the centre, as in Radial90, has no direction.
        if (d.SqrMagnitude() < 1e-8f) continue;
        const float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Degrees travelled from the start to this corner. Clockwise from 270, a corner at -135
        // gives 405, which wraps to 45.
        const float p = Mathf::Repeat(dir * (a - startDeg), 360.0f);
        if (p > 1e-4f && p < angle - 1e-4f) {
            // Insertion sort by progress: the fan needs its outline in sweep order, while the
            // corners come in a fixed order.
            int j = k++;
            while (j > 0 && progress[j - 1] > p) {
                progress[j] = progress[j - 1];
                inside[j] = inside[j - 1];
                --j;
            }
            progress[j] = p;
            inside[j] = cr;
        }
    }
    for (int i = 0; i < k; ++i) pts[n++] = inside[i];
    pts[n++] = boundary(startDeg + dir * angle);
    Vector2 uvs[8];
    for (int i = 0; i < n; ++i) uvs[i] = UvAt(r, uv, pts[i]);
    w.Fan(pts, uvs, n, c);
}

}  // namespace engine
