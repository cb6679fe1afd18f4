#pragma once

namespace engine::shader_sources {

// Surfaces, particles and the UI share one vertex stage and one fragment
// source, whose variants pick texture blend, lighting, shadows and fog.
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexScale + uTexOffset;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kVersion = "#version 330 core\n";

// Follows kVersion and the variant's switches, all four defined: LIT (0 or 1), SHADOWS (0 none, 1 one tap,
// 2 nine), BLEND (0 or 1) and FOG_MODE (0 none, else the mode). The switches are compiled in rather than
// branched on (SurfaceShader picks the variant a draw's settings ask for), because a software rasteriser
// runs both sides of every branch: with one program branching on them, every pixel of every draw, the UI's
// too, paid for the nine shadow taps.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uUseVertexColor;
uniform sampler2D uMainTex;
uniform sampler2D uBlendTex;
uniform float uBlend;
uniform int uAmbientFlat;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uDirCount;
uniform vec3 uDirDirection[4];
uniform vec3 uDirColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
uniform int uShadowLight;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowTexel;
#if SHADOWS
// How much of the shadowing light reaches this point, 0 to 1.
float LitByShadowLight(vec3 n, vec3 toLight) {
    vec4 p = uShadowMatrix * vec4(vWorldPos, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Surfaces that face the light at a slant need more bias to stay clean.
    float bias = mix(0.0012, 0.0003, clamp(dot(n, toLight), 0.0, 1.0));
    float seen = 0.0;
#if SHADOWS == 2
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            seen += texture(uShadowMap, vec3(s.xy + vec2(x, y) * uShadowTexel * 1.5, s.z - bias));
    seen /= 9.0;
#else
    seen = texture(uShadowMap, vec3(s.xy, s.z - bias));
#endif
    return mix(1.0, seen, uShadowStrength);
}
#endif
void main() {
#if BLEND
    vec4 c = uColor * mix(texture(uMainTex, vUv), texture(uBlendTex, vUv), uBlend);
#else
    vec4 c = uColor * texture(uMainTex, vUv);
#endif
    if (uUseVertexColor != 0) c *= vColor;
#if LIT
    vec3 n = length(vNormal) > 1e-4 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    vec3 light;
    if (uAmbientFlat != 0) light = uAmbientSky;
    else if (n.y >= 0.0) light = mix(uAmbientEquator, uAmbientSky, n.y);
    else light = mix(uAmbientEquator, uAmbientGround, -n.y);
#if SHADOWS
    // Sampled once, before the loop: a software rasteriser would sample it on every pass, masked or not.
    float shadowed = LitByShadowLight(n, -uDirDirection[uShadowLight]);
#endif
    for (int i = 0; i < uDirCount; ++i) {
        float lit = max(dot(n, -uDirDirection[i]), 0.0);
#if SHADOWS
        if (i == uShadowLight) lit *= shadowed;
#endif
        light += uDirColor[i] * lit;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i] - vWorldPos;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
    }
    c.rgb *= light;
#endif
#if FOG_MODE
    float dist = length(vWorldPos - uCameraPos);
    float visible;
#if FOG_MODE == 1
    float span = uFogParams.z - uFogParams.y;
    visible = span > 0.0 ? (uFogParams.z - dist) / span : (dist < uFogParams.z ? 1.0 : 0.0);
#elif FOG_MODE == 2
    visible = exp(-uFogParams.x * dist);
#else
    float k = uFogParams.x * dist;
    visible = exp(-k * k);
#endif
    c.rgb = mix(uFogColor, c.rgb, clamp(visible, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// The shadow map: only the depth of what casts shadows, seen from the light.
inline constexpr const char* kDepthVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: one triangle over the whole view, coloured by the direction each
// pixel looks in.
inline constexpr const char* kSkyVertex = R"(#version 330 core
in vec3 aPosition;
out vec2 vNdc;
void main() {
    vNdc = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform int uOrthographic;
void main() {
    vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = dir.y;
    // An orthographic view looks along parallel rays: grade it by screen height instead.
    if (uOrthographic != 0) up = vNdc.y * 0.5;
    vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, clamp(up, 0.0, 1.0)) : mix(uSkyHorizon, uSkyBottom, clamp(-up, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::shader_sources
