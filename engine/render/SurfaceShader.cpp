/*
 * Holds one set of uniform values for many compiled variants of the surface program and brings a
 * variant up to date just before it draws. The setters stamp each changed value with the next
 * number of a rising counter. Prepare turns the switches into a key, builds that variant on first
 * use, and uploads the values whose stamp differs from the one the variant last saw. Init compiles
 * the vertex stage that every variant links with, so it must come before Prepare.
 */
#include "engine/render/SurfaceShader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>

#include "engine/render/ShaderSources.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Picks the GL call that uploads a value. Samplers count as Int, since GL sets them by texture
// unit number.
enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat3, Mat4 };

struct Declared {
    const char* name;  // null for a switch, which no variant reads
    Kind kind;
    int size;  // array elements
};

// Rows follow the order of SurfaceShader::Uniform, whose values index this table. The assertion
// below catches a missing row but not two swapped ones. Kind and size must match the GLSL
// declaration, or GL rejects the upload.
constexpr Declared kDeclared[] = {
    {"uModel", Kind::Mat4, 1},
    {"uViewProj", Kind::Mat4, 1},
    {"uNormalMatrix", Kind::Mat3, 1},
    {"uTexOffset", Kind::Vec2, 1},
    {"uTexScale", Kind::Vec2, 1},
    {"uColor", Kind::Vec4, 1},
    {"uUseVertexColor", Kind::Int, 1},
    {"uMainTex", Kind::Int, 1},
    {"uBlendTex", Kind::Int, 1},
    {"uBlend", Kind::Float, 1},
    {"uAmbientFlat", Kind::Int, 1},
    {"uAmbientSky", Kind::Vec3, 1},
    {"uAmbientEquator", Kind::Vec3, 1},
    {"uAmbientGround", Kind::Vec3, 1},
    {"uDirCount", Kind::Int, 1},
    {"uDirDirection", Kind::Vec3, 4},
    {"uDirColor", Kind::Vec3, 4},
    {"uPointCount", Kind::Int, 1},
    {"uPointPosition", Kind::Vec3, 8},
    {"uPointColor", Kind::Vec3, 8},
    {"uPointRange", Kind::Float, 8},
    {"uFogColor", Kind::Vec3, 1},
    {"uFogParams", Kind::Vec3, 1},
    {"uCameraPos", Kind::Vec3, 1},
    {"uShadowLight", Kind::Int, 1},
    {"uShadowMap", Kind::Int, 1},
    {"uShadowMatrix", Kind::Mat4, 1},
    {"uShadowStrength", Kind::Float, 1},
    {"uShadowTexel", Kind::Float, 1},
    {nullptr, Kind::Int, 1},  // Unlit
    {nullptr, Kind::Int, 1},  // Fog
    {nullptr, Kind::Int, 1},  // FogMode
    {nullptr, Kind::Int, 1},  // UseBlend
    {nullptr, Kind::Int, 1},  // ReceiveShadows
    {nullptr, Kind::Int, 1},  // ShadowSoft
};
static_assert(std::size(kDeclared) == static_cast<std::size_t>(SurfaceShader::Uniform::Count));

// The variant key: lighting (0 unlit, 1 lit, 2 lit with one shadow tap, 3 with nine) * 8 + blend * 4 + fog mode.
constexpr int kUiVariant = 0;

}  // namespace

SurfaceShader::SurfaceShader() = default;

SurfaceShader::~SurfaceShader() {
    for (auto& variant : variants_) variant.reset();
    if (vertexShader_) glDeleteShader(vertexShader_);
}

bool SurfaceShader::Init(std::string& error) {
    vertexShader_ = ShaderProgram::CompileVertex({shader_sources::kSurfaceVertex}, error);
    // Building one variant now makes a fragment source that the driver rejects outright fail at
    // Init instead of at the first draw.
    return vertexShader_ != 0 && Build(kUiVariant, error) != nullptr;
}

// A value set again as it was keeps its serial: the variants that have it need no upload.
void SurfaceShader::SetInt(Uniform uniform, int value) {
    Value& v = values_[static_cast<std::size_t>(uniform)];
    // A first set to 0 returns here too. Nothing is lost by it: GL starts a linked program's
    // uniforms at zero, so a value that was never stamped needs no upload.
    if (v.integer == value) return;
    v.integer = value;
    v.serial = ++serial_;
}

void SurfaceShader::SetFloats(Uniform uniform, const float* values, int count) {
    Value& v = values_[static_cast<std::size_t>(uniform)];
    // Floats past the storage are dropped, and those past `count` keep their old values. Two
    // directional lights set as 6 floats leave floats 6 to 11 as they were; uDirCount keeps the
    // shader's loop from reading them.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, kMaxFloats));
    // Bit for bit, so that -0 and +0 (and NaNs) still count as changes.
    if (std::memcmp(v.floats.data(), values, n * sizeof(float)) == 0) return;
    std::copy_n(values, n, v.floats.begin());
    v.serial = ++serial_;
}

// Packs the switches into an index into variants_. Lit with nine shadow taps, blended and in fog
// mode 2 gives 3 * 8 + 4 + 2 = 30. The highest key is 31, so kVariants must grow with any new
// switch.
int SurfaceShader::VariantKey() const {
    const auto get = [this](Uniform u) { return values_[static_cast<std::size_t>(u)].integer; };
    int lighting = 0;
    if (get(Uniform::Unlit) == 0) {
        // The shadow light is one of the directional lights the loop walks, or there is none.
        const int light = get(Uniform::ShadowLight);
        // The 4 is the length of uDirDirection in the fragment source, which the shadow code
        // indexes with uShadowLight itself.
        const bool shadowed =
            get(Uniform::ReceiveShadows) != 0 && light >= 0 && light < std::min(get(Uniform::DirCount), 4);
        lighting = !shadowed ? 1 : get(Uniform::ShadowSoft) != 0 ? 3 : 2;
    }
    const int mode = get(Uniform::FogMode);
    // Any mode but the first two is drawn as the third.
    const int fog = get(Uniform::Fog) == 0 || mode == 0 ? 0 : (mode == 1 || mode == 2) ? mode : 3;
    return lighting * 8 + (get(Uniform::UseBlend) != 0 ? 4 : 0) + fog;
}

SurfaceShader::Variant* SurfaceShader::Build(int key, std::string& error) {
    const int lighting = key / 8;
    char switches[96];
    // Undoes VariantKey. Key 30 gives lighting 3, hence LIT 1 and SHADOWS 2; 30 / 4 = 7 is odd,
    // hence BLEND 1; 30 % 4 gives FOG_MODE 2. The text comes to 67 characters, within the buffer.
    std::snprintf(switches, sizeof switches,
                  "#define LIT %d\n#define SHADOWS %d\n#define BLEND %d\n#define FOG_MODE %d\n", lighting > 0 ? 1 : 0,
                  lighting >= 2 ? lighting - 1 : 0, (key / 4) % 2, key % 4);
    // The order matters: GLSL wants #version ahead of everything else, and the switches must be
    // defined before the source tests them.
    const unsigned fragment =
        ShaderProgram::CompileFragment({shader_sources::kVersion, switches, shader_sources::kSurfaceFragment}, error);
    if (!fragment) return nullptr;
    auto variant = std::make_unique<Variant>();
    const bool linked = variant->program.Link(vertexShader_, fragment, error);
    // Link has detached the stage whether or not it succeeded, so this frees it at once.
    glDeleteShader(fragment);
    if (!linked) return nullptr;
    // A location is -1 for a switch and for a uniform this variant compiled out, such as uBlendTex
    // without BLEND.
    for (int u = 0; u < kUniforms; ++u)
        variant->location[static_cast<std::size_t>(u)] =
            kDeclared[u].name ? variant->program.Uniform(kDeclared[u].name) : -1;
    // Stored only when complete, so a failed build leaves the slot null. The new variant's stamps
    // are all 0, so its first Prepare uploads every value changed since the start.
    variants_[static_cast<std::size_t>(key)] = std::move(variant);
    return variants_[static_cast<std::size_t>(key)].get();
}

bool SurfaceShader::Prepare() {
    const auto key = static_cast<std::size_t>(VariantKey());
    Variant* variant = variants_[key].get();
    if (!variant) {
        // A failed key is remembered, because otherwise each draw that asks for it would compile
        // and log again.
        if (failed_[key]) return false;
        std::string error;
        variant = Build(static_cast<int>(key), error);
        if (!variant) {
            failed_[key] = true;
            Log::Error("The surface shader's variant " + std::to_string(key) + " did not build: " + error);
            return false;
        }
    }
    // Must precede the uploads, since glUniform calls act on the current program.
    variant->program.Use();
    if (variant->upToDate == serial_) return true;
    for (int u = 0; u < kUniforms; ++u) {
        const auto i = static_cast<std::size_t>(u);
        if (variant->uploaded[i] == values_[i].serial) continue;
        if (variant->location[i] >= 0) Upload(u, *variant);
        // Marked as seen even without a location, so that a value this variant does not read is
        // not looked at again until it changes.
        variant->uploaded[i] = values_[i].serial;
    }
    variant->upToDate = serial_;
    return true;
}

// Sends the whole declared array, however few floats the last SetFloats gave. The variant's
// program must be current.
void SurfaceShader::Upload(int uniform, const Variant& variant) const {
    const auto i = static_cast<std::size_t>(uniform);
    const int location = variant.location[i];
    const Value& v = values_[i];
    const int size = kDeclared[uniform].size;
    const float* f = v.floats.data();
    switch (kDeclared[uniform].kind) {
        case Kind::Int:
            glUniform1i(location, v.integer);
            break;
        case Kind::Float:
            glUniform1fv(location, size, f);
            break;
        case Kind::Vec2:
            glUniform2fv(location, size, f);
            break;
        case Kind::Vec3:
            glUniform3fv(location, size, f);
            break;
        case Kind::Vec4:
            glUniform4fv(location, size, f);
            break;
        case Kind::Mat3:
            // GL_FALSE takes the floats as they lie, so matrices must be set column by column.
            glUniformMatrix3fv(location, size, GL_FALSE, f);
            break;
        case Kind::Mat4:
            glUniformMatrix4fv(location, size, GL_FALSE, f);
            break;
    }
}

int SurfaceShader::Compiled() const {
    return static_cast<int>(
        std::count_if(variants_.begin(), variants_.end(), [](const auto& v) { return v != nullptr; }));
}

}  // namespace engine
