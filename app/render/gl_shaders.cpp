/*
 * Supplies the GLSL text for the renderer's mesh, shadow, sky, particle and UI programs, one
 * vertex and one fragment source for each. Outputs of a vertex stage reach its fragment stage by
 * name, and uniform names must match the strings the renderer passes to set(), so a rename has to
 * happen on both sides. One source serves several programs through SHADING, VERTEX_LIGHTING,
 * CLOUD_OCTAVES and UI_KIND, which are settled when a program is built. Mesh colours leave with
 * straight alpha, while particle and UI colours are premultiplied, so the two groups need
 * different blend functions.
 */
#include "app/render/gl_shaders.h"

namespace sky::gfx::shaders {

// Positions arrive on an integer grid and uModel includes the step back to mesh units;
// uNormalMatrix leaves that step out, so normals must already be in mesh space. For water, waves()
// moves world.y before vWorld, vShadowPos and the lighting read it, and the slope, the height's
// derivative, replaces the mesh normal. Each further sine is shorter and lower: a length of 20
// gives 20, 14.6 and 9.2. uWave.y is a divisor and must stay above zero; the renderer keeps it at
// 0.5 or more. A depth of 0.1 gives calm 0.3, and the floor of 0.2 keeps some motion at the shore.
const char* const kMeshVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uTime;
uniform vec3 uWave;        // height, length, speed
uniform int uWaterDetail;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec3 vShadowPos;  // the light's projection is orthographic: no division needed
// #ifdef, not #if: GLSL ES (WebGL) refuses a name in #if that no #define gave.
#ifdef VERTEX_LIGHTING
// The lowest quality levels light each vertex instead of each pixel, with the same terms as
// the fragment stage below (keep the two in step), and without shadows; fog stays per pixel,
// as long triangles (a runway) would otherwise fade wrongly into it.
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform mediump int uVertexColour;  // as the fragment stage declares it (GLES)
uniform float uSpecular;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vLit;

vec4 litColour(vec3 world, vec3 n) {
    vec4 base = uColour * mix(vec4(1.0), aColour, float(uVertexColour));
    vec3 toCamera = uCameraPos - world;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 0.0001);
    n = normalize(n);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(v - uLightDir);
    float s = max(dot(n, h), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8;
    float highlight = s32 * s8 * uSpecular * ndl;
    float edge = 1.0 - max(dot(n, v), 0.0);
    edge *= edge;
    float rim = edge * edge * 0.12;
    vec3 lit = base.rgb * (ambient + uLightColour * ndl) + uLightColour * highlight;
    vec4 colour = vec4(lit + ambient * rim + uEmissive, base.a);
    return colour;
}
#endif

// Sum of travelling sines; returns height and fills the slope.
float waves(vec2 p, out vec2 slope) {
    vec2 dirs[3] = vec2[3](vec2(0.8, 0.6), vec2(-0.5, 0.85), vec2(0.2, -0.98));
    float h = 0.0;
    slope = vec2(0.0);
    int count = uWaterDetail == 1 ? 3 : 2;
    for (int i = 0; i < 3; ++i) {
        if (i >= count) break;
        float len = uWave.y * (1.0 - 0.27 * float(i));
        float k = 6.2831853 / len;
        float amp = uWave.x * (1.0 - 0.3 * float(i));
        float phase = k * (dot(dirs[i], p) - uWave.z * uTime);
        h += amp * sin(phase);
        slope += amp * k * cos(phase) * dirs[i];
    }
    return h;
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = uNormalMatrix * aNormal;
#if SHADING == 3
    vec2 slope;
    // Waves calm down towards the shore, where colour.a (depth) goes to 0.
    float calm = clamp(aColour.a * 3.0, 0.2, 1.0);
    world.y += waves(world.xz, slope) * calm;
    normal = normalize(vec3(-slope.x * calm, 1.0, -slope.y * calm));
#endif
    vWorld = world.xyz;
    vNormal = normal;
    vColour = aColour;
    vShadowPos = (uShadowMatrix * world).xyz;
#ifdef VERTEX_LIGHTING
    vLit = litColour(world.xyz, normal);
#endif
    gl_Position = uViewProj * world;
}
)";

// Water skips the vertex colour tint because vColour.a carries its depth; at depth 0 both alpha
// terms are 0, so the edge melts into the shore. It also ignores shadows, uSpecular and uEmissive.
// Unlit surfaces still get fog. Flat shading takes its normal from screen derivatives of vWorld,
// so vNormal plays no part. The shadow bias grows from 0.0001 facing the light to 0.0006 edge-on,
// about 60 cm of the map's depth. Linear fog from 100 to 300 is half strength at distance 200;
// modes other than 0 and 1 use the exponential, where density 0.005 gives about 0.63 there.
const char* const kMeshFragment = R"(#version 330 core
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec3 vShadowPos;
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform int uVertexColour;
uniform float uSpecular;
uniform int uFogEnabled;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFogMode;
uniform vec3 uFogColour;
uniform vec3 uFogParams;     // start, end, density
uniform int uShadowMode;     // 0 off, 1 on
uniform sampler2DShadow uShadowMap;
uniform vec3 uWaterDeep;
uniform vec3 uWaterShallow;
uniform vec3 uWaterFoam;
uniform vec3 uSkyHorizon;
uniform float uTime;
out vec4 fragColour;

// ndl: the surface's cosine towards the light, clamped to 0..1.
float shadowFactor(float ndl) {
    if (uShadowMode == 0) return 1.0;
    // No bounds test: the shadow pass never draws the map's outermost ring of texels, which
    // stays at the far plane, so a lookup outside the map clamps onto that ring and reads lit
    // (software GL would pay for the test on every pixel, as it runs both sides of a branch).
    // The map's depth spans about a kilometre, so 0.0001 is 10 cm: enough with the shadow
    // pass's slope offset to keep surfaces from shadowing themselves, small enough that a
    // wheel on the ground or a wall standing on the floor keeps its contact shadow.
    float z = vShadowPos.z - (0.0001 + 0.0005 * (1.0 - ndl));
    // Soft shadows come from the map's linear filter (a 2x2 comparison per lookup), which
    // costs software GL far less than several lookups.
    return texture(uShadowMap, vec3(vShadowPos.xy, z));
}

float fogAmount(float dist) {
    if (uFogEnabled == 0 || uFogMode == 0) return 0.0;
    if (uFogMode == 1) return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.01), 0.0, 1.0);
    return 1.0 - exp(-uFogParams.z * dist);
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Whole powers by repeated squaring: software GL turns pow() into a logarithm and an
// exponential per pixel.
float pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x32 = x8 * x8;
    return x32 * x8;
}
float pow90(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x64 = x16 * x16;
    return x64 * x16 * x8 * x2;
}

vec4 waterColour(vec3 n, vec3 v) {
    float depth = vColour.a;
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float fresnel = facing * facing * facing;
    vec3 body = mix(uWaterShallow, uWaterDeep, smoothstep(0.0, 0.8, depth));
    vec3 c = mix(body, uSkyHorizon, 0.15 + 0.55 * fresnel);
    vec3 h = normalize(v - uLightDir);
    c += uLightColour * pow90(max(dot(n, h), 0.0)) * 0.9;
    float ripple = hash(floor(vWorld.xz * 1.5 + vec2(uTime * 0.7, uTime * 0.4)));
    float foam = (1.0 - smoothstep(0.02, 0.18 + 0.06 * ripple, depth));
    c = mix(c, uWaterFoam, foam * 0.75);
    float alpha = mix(0.55, 0.92, smoothstep(0.0, 0.5, depth)) * smoothstep(0.0, 0.04, depth);
    return vec4(c, max(alpha, foam * 0.6 * smoothstep(0.0, 0.02, depth)));
}

#ifdef VERTEX_LIGHTING
in vec4 vLit;
void main() {
    fragColour = vec4(mix(vLit.rgb, uFogColour, fogAmount(length(uCameraPos - vWorld))), vLit.a);
}
#else
// SHADING is defined per program variant: 0 smooth, 1 flat, 2 unlit, 3 water.
void main() {
    vec4 base = uColour;
#if SHADING != 3
    base *= mix(vec4(1.0), vColour, float(uVertexColour));
#endif
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
    vec4 colour;
#if SHADING == 2
    colour = vec4(base.rgb + uEmissive, base.a);
#else
    vec3 v = toCamera / max(dist, 0.0001);
#if SHADING == 1
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#else
    vec3 n = normalize(vNormal);
#endif
#if SHADING == 3
    colour = waterColour(n, v);
    colour.a *= base.a;
#else
    // Shadows take 60 % of the sunlight, not all of it: sky light still reaches a shaded
    // surface, and the levels without a shadow map keep the same overall exposure.
    float ndl = clamp(dot(n, -uLightDir), 0.0, 1.0);
    float shadow = mix(0.4, 1.0, shadowFactor(ndl));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(v - uLightDir);
    float highlight = pow40(max(dot(n, h), 0.0)) * uSpecular * shadow * ndl;
    float edge = 1.0 - max(dot(n, v), 0.0);
    edge *= edge;
    float rim = edge * edge * 0.12;
    vec3 lit = base.rgb * (ambient + uLightColour * ndl * shadow) + uLightColour * highlight;
    colour = vec4(lit + ambient * rim + uEmissive, base.a);
#endif
#endif
    colour.rgb = mix(colour.rgb, uFogColour, fogAmount(dist));
    fragColour = colour;
}
#endif
)";

// The shadow pass binds the same vertex arrays as the mesh programs, so location 0 must remain the
// position here too, and uModel must include the same grid-to-mesh step or shadows would part from
// their meshes. No wave movement is applied, which is fine because the renderer leaves water out
// of this pass.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The shadow framebuffer has a depth texture and no colour buffer, so this colour goes nowhere and
// the depth written by rasterisation is the whole result. The precision line matters on GLES,
// where fragment shaders have no default precision for floats.
const char* const kShadowFragment = R"(#version 330 core
precision mediump float;
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// whose triangle contains the whole -1..1 square. The renderer therefore draws three vertices with
// an empty vertex array. Depth comes out as exactly 1, the cleared value, so the sky passes only
// under a less-or-equal depth test and only where no mesh has written something nearer.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    // One triangle that covers the whole viewport. Points of the far plane are an affine
    // function of the screen position, so the view ray interpolates exactly from the corners
    // and each pixel only normalises it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
precision highp float;
in vec3 vRay;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec2 uSun;           // cos of disc radius, glow
uniform float uCloudCover;
uniform vec2 uCloudShape;    // height, scale
uniform vec2 uCloudOffset;   // wind drift so far, metres
uniform vec3 uCloudLit;
uniform vec3 uCloudShade;
uniform float uFlash;
out vec4 fragColour;

// CLOUD_OCTAVES is defined per program variant (0: a flat tint, no noise), so the octave loop
// has a fixed count: bounded by a uniform, it can be unrolled to its largest count and run
// under a mask, and software GL would pay for octaves that add nothing.
#if CLOUD_OCTAVES > 0
float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < CLOUD_OCTAVES; ++i) {
        s += a * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return s / (1.0 - exp2(-float(CLOUD_OCTAVES)));
}
#endif

void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    // One power for either half of the sky: software GL computes both sides of a choice.
    float t = pow(up > 0.0 ? up : min(-up * 3.0, 1.0), up > 0.0 ? 0.55 : 0.6);
    vec3 c = mix(uHorizon, up > 0.0 ? uZenith : uGround, t);
    float sd = dot(dir, uSunDir);
    float glow = max(sd, 0.0);
    glow *= glow;                    // ^2
    glow *= glow;                    // ^4
    glow *= glow * glow;             // ^12
    c += uSunColour * glow * uSun.y;
    c += uSunColour * smoothstep(uSun.x - 0.00015, uSun.x + 0.00015, sd) * step(0.0, uSun.y);
    if (up > 0.0 && uCloudCover > 0.0) {
        vec2 p = (uCameraPos.xz + dir.xz * (uCloudShape.x / max(up, 0.02)) + uCloudOffset)
                 / (700.0 * uCloudShape.y);
        float lo = 1.0 - uCloudCover;
#if CLOUD_OCTAVES > 0
        float n = fbm(p);
        float density = smoothstep(lo - 0.08, lo + 0.3, n) * smoothstep(0.0, 0.12, up);
#else
        float n = 0.5;
        float density = uCloudCover * 0.6 * smoothstep(0.0, 0.12, up);
#endif
        // Thick parts are darker underneath; one noise lookup keeps this cheap on software GL.
        float shade = clamp(1.25 - density * 0.9 - (n - lo) * 0.8, 0.0, 1.0);
        vec3 cloud = mix(uCloudShade, uCloudLit, shade);
        c = mix(c, cloud, density);
    }
    c += vec3(0.8, 0.85, 1.0) * uFlash * (0.4 + 0.6 * max(up, 0.0));
    fragColour = vec4(c, 1.0);
}
)";

// There is no model matrix, so positions must already be in world space, with each billboard or
// streak expanded into its corners before upload. The third component of aUvKind selects the shape
// in the fragment stage.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUvKind;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vUvKind;
out vec4 vColour;
void main() {
    vUvKind = aUvKind;
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Multiplying all four channels by the same factor keeps the colour premultiplied; scaling alpha
// alone would leave bright fringes. A streak is strongest on its centre line at v = 0: halfway to
// the side and halfway along, it keeps 0.5 * 0.5 = 0.25 of its colour.
const char* const kParticleFragment = R"(#version 330 core
precision mediump float;
in vec3 vUvKind;
in vec4 vColour;
out vec4 fragColour;
void main() {
    vec2 p = vUvKind.xy * 2.0 - 1.0;
    // Billboards are soft discs; streaks fade across their width and towards their tail.
    float a = vUvKind.z < 0.5 ? smoothstep(1.0, 0.15, length(p))
                              : (1.0 - abs(p.x)) * (1.0 - vUvKind.y);
    fragColour = vColour * a;   // colour arrives premultiplied
}
)";

// Positions share the units of uScreen, with the origin at the top left and y pointing down. The
// sign change on y does this: (0, 0) lands at clip position (-1, 1) and uScreen itself at (1, -1).
// Both components of uScreen must be above zero.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vShape;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    vOutline = aOutline;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// roundedBox() returns a signed distance, negative inside, and 0.5 - d turns it into edge coverage
// one unit wide. With a border of 2, d = -1 is all outline and d = -3 all fill. vShape.y is that
// border width in mode 0 but the distance range in mode 2: with range 4, a texel byte of 160 gives
// sd = 1 and full cover, 128 gives half. Modes other than 0 replace the rectangle, so images get
// no rounded corners. In mode 3, |vShape.w| is the part of a turn kept, starting at -y and going
// towards +x, or the other way when negative; UI_KIND 1 would draw it unclipped.
const char* const kUiFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vShape;
in vec4 vOutline;
uniform sampler2D uTexture;
out vec4 fragColour;

float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// UI_KIND is defined per program variant: 0 rounded rectangles only (no texture), 1 adds
// images and text, 2 adds radially filled images.
void main() {
    float d = roundedBox(vLocal, vHalf, vShape.x);
    float outer = clamp(0.5 - d, 0.0, 1.0);
    float inner = vShape.y > 0.0 ? clamp(0.5 - (d + vShape.y), 0.0, 1.0) : outer;
    vec4 fill = vec4(vColour.rgb * vColour.a, vColour.a) * inner;
    vec4 line = vec4(vOutline.rgb * vOutline.a, vOutline.a) * (outer - inner);
    vec4 c = fill + line;
#if UI_KIND > 0
    int mode = int(vShape.z + 0.5);
    if (mode != 0) {
        vec4 tex = texture(uTexture, vUv);
        if (mode == 2) {
            float sd = (tex.r * 255.0 - 128.0) / 128.0 * vShape.y;
            float a = clamp(sd + 0.5, 0.0, 1.0) * vColour.a;
            c = vec4(vColour.rgb * a, a);
        } else {
            vec4 t = tex * vColour;
#if UI_KIND == 2
            if (mode == 3) {
                float amount = abs(vShape.w);
                float turn = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0);
                if (vShape.w < 0.0) turn = 1.0 - turn;
                if (turn > amount) discard;
            }
#endif
            c = vec4(t.rgb * t.a, t.a);
        }
    }
#endif
    fragColour = c;
}
)";

}  // namespace sky::gfx::shaders
