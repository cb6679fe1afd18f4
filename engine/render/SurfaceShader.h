#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/ShaderProgram.h"

namespace engine {

/// The program that draws surfaces, particles and the UI, in variants: the
/// switches a draw sets (lit or not, which shadows, a blended texture, the
/// fog's mode) pick a variant with them compiled in. A variant is compiled
/// when a draw first asks for it, so a start compiles only what its first
/// screens draw. Uniforms are set here, between draws as with one program;
/// before each draw Prepare() makes the variant current and hands it every
/// value it has not had yet.
class SurfaceShader {
public:
    enum class Uniform : int {
        // What the program reads.
        Model,
        ViewProj,
        NormalMatrix,
        TexOffset,
        TexScale,
        Color,
        UseVertexColor,
        MainTex,
        BlendTex,
        Blend,
        AmbientFlat,
        AmbientSky,
        AmbientEquator,
        AmbientGround,
        DirCount,
        DirDirection,
        DirColor,
        PointCount,
        PointPosition,
        PointColor,
        PointRange,
        FogColor,
        FogParams,
        CameraPos,
        ShadowLight,
        ShadowMap,
        ShadowMatrix,
        ShadowStrength,
        ShadowTexel,
        // The switches, read here to pick the variant.
        Unlit,
        Fog,
        FogMode,
        UseBlend,
        ReceiveShadows,
        ShadowSoft,
        Count
    };

    SurfaceShader();
    ~SurfaceShader();
    SurfaceShader(const SurfaceShader&) = delete;
    SurfaceShader& operator=(const SurfaceShader&) = delete;

    /// Compiles the vertex stage and the UI's variant (unlit, no fog); false with the driver's message.
    bool Init(std::string& error);

    void SetInt(Uniform uniform, int value);
    /// `count` floats: a float, a vector or an array of them, as the uniform is declared.
    void SetFloats(Uniform uniform, const float* values, int count);
    void SetFloat(Uniform uniform, float x) { SetFloats(uniform, &x, 1); }
    void SetVector(Uniform uniform, float x, float y) {
        const float v[2] = {x, y};
        SetFloats(uniform, v, 2);
    }
    void SetVector(Uniform uniform, float x, float y, float z) {
        const float v[3] = {x, y, z};
        SetFloats(uniform, v, 3);
    }
    void SetVector(Uniform uniform, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        SetFloats(uniform, v, 4);
    }

    /// Before a draw: the variant the switches ask for, current and up to date. False (logged once per
    /// variant) when the driver would not build it; the draw should then be skipped.
    bool Prepare();

    /// Variants compiled so far.
    int Compiled() const;

private:
    static constexpr int kVariants = 32;
    static constexpr int kUniforms = static_cast<int>(Uniform::Count);
    static constexpr int kMaxFloats = 24;  // the largest: eight vec3
    struct Value {
        std::array<float, kMaxFloats> floats{};
        int integer = 0;
        std::uint64_t serial = 0;
    };
    struct Variant {
        ShaderProgram program;
        std::array<int, kUniforms> location{};
        std::array<std::uint64_t, kUniforms> uploaded{};
        /// The serial it was last brought up to date at: nothing newer, nothing to upload.
        std::uint64_t upToDate = 0;
    };

    int VariantKey() const;
    Variant* Build(int key, std::string& error);
    void Upload(int uniform, const Variant& variant) const;

    unsigned vertexShader_ = 0;
    std::array<Value, kUniforms> values_{};
    std::uint64_t serial_ = 0;
    std::array<std::unique_ptr<Variant>, kVariants> variants_{};
    std::array<bool, kVariants> failed_{};
};

}  // namespace engine
