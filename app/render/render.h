// The renderer: meshes built from primitives, materials, one directional light, fog, sky,
// water, particles, cameras with frustum culling and visibility reports, and the 2D interface
// drawn last in window pixels. The caller describes each frame as plain data (FrameDesc) and
// calls render(); nothing is retained between frames except meshes, textures and emitters.
// The same API runs without GL (null mode) for headless tests: culling, visibility, particles
// and text measuring still work there, only the drawing is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::gfx {

// ---------------------------------------------------------------------------------------------
// Handles: generational ids that read as invalid once their object is destroyed.

struct MeshHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live mesh
    bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TextureHandle&) const = default;
};
struct EmitterHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const EmitterHandle&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Geometry on the CPU side. Primitives are unit-sized and centred on the origin.

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};  ///< multiplied with the material colour when it uses vertex colour
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise front faces
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    void computeBounds();
    /// Appends another mesh moved by a transform and tinted (normals follow the transform).
    void append(const MeshData& other, const glm::mat4& transform, const glm::vec4& colour);
};

enum class Primitive : std::uint8_t { Box, Sphere, Cylinder, Cone, Capsule, Torus, Plane };

/// 1 x 1 x 1 box, flat faces.
MeshData makeBox();
/// Sphere of radius 0.5.
MeshData makeSphere(int segments = 24, int rings = 16);
/// Cylinder of radius 0.5 and height 1 along y, with caps.
MeshData makeCylinder(int segments = 24);
/// Cone of base radius 0.5 and height 1 along y, tip up, with a base cap.
MeshData makeCone(int segments = 24);
/// Capsule of radius 0.5 and total height 2 along y.
MeshData makeCapsule(int segments = 24, int rings = 8);
/// Torus around y: ring radius 0.5, tube radius `tube`.
MeshData makeTorus(float tube = 0.15f, int segments = 32, int sides = 12);
/// 1 x 1 plane in x-z facing +y, split into cells x cells quads.
MeshData makePlane(int cells = 1);
/// Default-resolution primitive.
MeshData makePrimitive(Primitive kind);
/// The mesh cut into square tiles of `tileSize` on the x-z plane (each triangle whole, in
/// the tile under its centre); a mesh no wider than one tile comes back as it is.
std::vector<MeshData> splitIntoTiles(const MeshData& mesh, float tileSize);

/// Height field over x-z centred on the origin.
struct TerrainDesc {
    float sizeX = 100.0f;
    float sizeZ = 100.0f;
    int cellsX = 64;
    int cellsZ = 64;
    std::function<float(float x, float z)> height;                  ///< required
    std::function<glm::vec4(float x, float z, float height, float slope)> colour;  ///< optional
};
MeshData makeTerrain(const TerrainDesc& desc);
/// Height field from a row-major grid of (cellsX + 1) x (cellsZ + 1) heights.
MeshData makeTerrainFromHeights(std::span<const float> heights, int cellsX, int cellsZ,
                                float sizeX, float sizeZ,
                                const std::function<glm::vec4(float, float, float, float)>&
                                    colour = {});
/// Water surface grid; each vertex stores in colour.a how deep the ground lies beneath it
/// (0 at the shore, 1 at `fullDepth` or deeper), which the water shading fades out on.
MeshData makeWaterSurface(float sizeX, float sizeZ, int cells, float waterLevel,
                          const std::function<float(float x, float z)>& groundHeight,
                          float fullDepth = 3.0f);

/// One coloured primitive inside a composite model.
struct ModelPart {
    Primitive primitive = Primitive::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 colour{1.0f};
};
/// How finely a composite model's round parts are cut: Far for models seen from afar.
enum class ModelDetail : std::uint8_t { Near, Far };
/// Bakes the parts into one mesh with vertex colours: one draw for a whole aeroplane.
MeshData buildModel(std::span<const ModelPart> parts, ModelDetail detail = ModelDetail::Near);
/// The parts grouped into square tiles of `tileSize` on the x-z plane by their positions, so a
/// spread-out model (a forest, a cloud bank) can be culled and detailed tile by tile; a model
/// no wider than one tile comes back as one group.
std::vector<std::vector<ModelPart>> groupPartsIntoTiles(std::span<const ModelPart> parts,
                                                        float tileSize);

// ---------------------------------------------------------------------------------------------
// Materials, light, fog, sky, water.

enum class Shading : std::uint8_t {
    Smooth,  ///< interpolated vertex normals
    Flat,    ///< one normal per triangle, the low-poly look
    Unlit,   ///< colour as is (still fogged)
    Water,   ///< animated waves, fresnel tint, shore fade (use makeWaterSurface meshes)
};

struct Material {
    glm::vec4 colour{1.0f};          ///< base colour; alpha < 1 draws in the transparent pass
    glm::vec3 emissive{0.0f};        ///< added after lighting
    Shading shading = Shading::Smooth;
    bool vertexColour = true;        ///< multiply by the mesh's vertex colours
    float specular = 0.15f;          ///< 0..1 highlight strength
    bool castShadow = true;
    bool fog = true;
};

/// One directional light plus hemispheric ambient.
struct Light {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.35f));  ///< travel direction
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;                 ///< set by the game (storms dim it)
    glm::vec3 ambientSky{0.55f, 0.62f, 0.75f};
    glm::vec3 ambientGround{0.35f, 0.32f, 0.28f};
    float ambientIntensity = 0.6f;
};

enum class FogMode : std::uint8_t { Off, Linear, Exponential };
struct Fog {
    FogMode mode = FogMode::Exponential;
    glm::vec3 colour{0.75f, 0.84f, 0.93f};
    float start = 50.0f;      ///< linear: distance where fog begins
    float end = 900.0f;       ///< linear: distance of full fog
    float density = 0.0015f;  ///< exponential: per metre
};

struct Sky {
    glm::vec3 zenith{0.22f, 0.46f, 0.86f};
    glm::vec3 horizon{0.72f, 0.85f, 0.97f};
    glm::vec3 ground{0.55f, 0.6f, 0.62f};
    glm::vec3 sunColour{1.0f, 0.95f, 0.8f};
    float sunSize = 1.2f;            ///< angular radius in degrees; 0 hides the disc
    float sunGlow = 0.35f;           ///< halo strength
    float cloudCover = 0.35f;        ///< 0 clear .. 1 overcast
    float cloudHeight = 600.0f;      ///< metres above the camera of the cloud layer
    float cloudScale = 1.0f;         ///< bigger: larger clouds
    glm::vec2 cloudWind{6.0f, 2.0f}; ///< drift in metres per second
    glm::vec3 cloudLit{1.0f, 1.0f, 1.0f};
    glm::vec3 cloudShade{0.7f, 0.75f, 0.82f};
    float flash = 0.0f;              ///< lightning brightness 0..1 the game pulses
};

/// Styling of every Shading::Water draw in the frame.
struct WaterStyle {
    glm::vec3 deep{0.05f, 0.28f, 0.42f};
    glm::vec3 shallow{0.18f, 0.62f, 0.66f};
    glm::vec3 foam{0.92f, 0.97f, 1.0f};
    float waveHeight = 0.25f;   ///< metres
    float waveLength = 9.0f;    ///< metres
    float waveSpeed = 1.2f;     ///< metres per second
};

/// Light, fog, sky and water styling that belong together.
struct Environment {
    Light light;
    Fog fog;
    Sky sky;
    WaterStyle water;
};
enum class EnvironmentPreset : std::uint8_t { Day, Thunder, ThickCloud };
Environment environmentPreset(EnvironmentPreset preset);

// ---------------------------------------------------------------------------------------------
// Cameras and culling.

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< identity looks down -z with +y up
    float fovYDegrees = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 3000.0f;
    float aspect = 0.0f;  ///< width / height; 0 takes it from the viewport

    static Camera lookAt(const glm::vec3& eye, const glm::vec3& target,
                         const glm::vec3& up = {0.0f, 1.0f, 0.0f}, float fovYDegrees = 60.0f);
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float viewportAspect) const;
    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
};

/// Six planes (inward normals) taken from a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool containsSphere(const glm::vec3& centre, float radius) const;
    /// Conservative test of a box given by its world-space corners' min and max.
    bool containsBox(const glm::vec3& min, const glm::vec3& max) const;

private:
    std::array<glm::vec4, 6> planes_;
};

/// World-space bounding sphere of a local box moved by a transform.
struct Sphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};
Sphere boundingSphere(const glm::vec3& localMin, const glm::vec3& localMax,
                      const glm::mat4& transform);

/// A camera rendering into part of the window.
struct CameraView {
    Camera camera;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, w, h as fractions, top-left origin
    std::uint32_t cullingMask = 0xFFFFFFFFu;     ///< draws whose layer bit is set are seen
    bool clearColour = true;                     ///< false: keep what earlier views drew
    bool drawSky = true;
    bool drawParticles = true;
};

// ---------------------------------------------------------------------------------------------
// Per-frame submissions.

struct MeshDraw {
    MeshHandle mesh;
    glm::mat4 transform{1.0f};
    Material material;
    std::uint64_t visibilityKey = 0;  ///< 0: not tracked
    std::uint32_t layer = 0;          ///< bit index tested against CameraView::cullingMask
};

/// Interface icons drawn procedurally (no image files).
enum class Icon : std::uint8_t {
    Coin, Arrow, Lock, Gear, Pause, Play, Star, Tick, Home, Restart, Count
};
enum class FontFace : std::uint8_t { Regular, Bold };
enum class TextAlign : std::uint8_t { Left, Centre, Right };
enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

/// A rectangle in window pixels, top-left origin.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// One 2D draw; build them with UiList rather than filling fields by hand.
struct UiDraw {
    enum class Kind : std::uint8_t { RoundedRect, Image, Icon, Text };
    Kind kind = Kind::RoundedRect;
    Rect rect;
    glm::vec4 colour{1.0f};         ///< fill (top colour for gradients), tint, text colour
    glm::vec4 colourBottom{1.0f};   ///< gradient's bottom colour (same as colour when flat)
    glm::vec4 outlineColour{0.0f};
    float radius = 0.0f;            ///< corner radius in pixels
    float outlineWidth = 0.0f;
    TextureHandle texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;        ///< 0..1 of the image shown (progress bars, timers)
    bool fillReverse = false;       ///< fill from the right / bottom / anticlockwise
    Icon icon = Icon::Coin;
    std::string text;               ///< UTF-8
    float fontSize = 24.0f;         ///< pixel height of the em square
    FontFace font = FontFace::Regular;
    TextAlign align = TextAlign::Left;
    Rect clip;                      ///< w or h 0: no clipping
};

/// A list of interface draws in painter's order.
class UiList {
public:
    void clear() { items_.clear(); }
    const std::vector<UiDraw>& items() const { return items_; }

    void roundedRect(const Rect& r, float radius, const glm::vec4& fill);
    void gradientRect(const Rect& r, float radius, const glm::vec4& top,
                      const glm::vec4& bottom);
    void outlineRect(const Rect& r, float radius, float width, const glm::vec4& colour);
    /// Filled and outlined in one draw.
    void panel(const Rect& r, float radius, const glm::vec4& top, const glm::vec4& bottom,
               float outlineWidth, const glm::vec4& outline);
    void image(const Rect& r, TextureHandle texture, const glm::vec4& tint = glm::vec4(1.0f),
               FillMode fill = FillMode::None, float amount = 1.0f, bool reverse = false);
    void icon(const Rect& r, Icon icon, const glm::vec4& colour);
    /// Text whose baseline box starts at (x, y) = top of the line; align moves it around x.
    void text(std::string_view text, float x, float y, float size, const glm::vec4& colour,
              TextAlign align = TextAlign::Left, FontFace font = FontFace::Regular);
    /// Clips every later draw to r until popClip() (r empty: no clipping).
    void pushClip(const Rect& r);
    void popClip();
    /// Any draw already built (shadows under panels and the like).
    void add(const UiDraw& draw);

private:
    std::vector<UiDraw> items_;
    std::vector<Rect> clips_;
};

struct FrameDesc {
    std::vector<CameraView> cameras;
    Environment environment;
    std::vector<MeshDraw> meshes;
    UiList ui;
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};  ///< behind the first view when no sky
    float time = 0.0f;               ///< seconds, drives clouds and waves
    int framebufferWidth = 1280;     ///< drawable pixels
    int framebufferHeight = 720;
    float uiScale = 1.0f;            ///< drawable pixels per window pixel (HiDPI)
};

// ---------------------------------------------------------------------------------------------
// Particles.

enum class ParticlePreset : std::uint8_t { Explosion, SmokeTrail, Rain, SpeedStreaks };

struct EmitterDesc {
    float rate = 20.0f;                   ///< particles per second while emitting
    int burst = 0;                        ///< particles released at creation
    int maxParticles = 200;               ///< at quality 5; lower levels scale it down
    float lifeMin = 1.0f, lifeMax = 2.0f; ///< seconds
    glm::vec3 velocity{0.0f, 1.0f, 0.0f}; ///< base velocity in m/s
    float speedJitter = 0.5f;             ///< random speed added in any direction, m/s
    glm::vec3 spawnExtent{0.0f};          ///< half-size of the spawn box
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;                    ///< 1/s
    float sizeStart = 0.5f, sizeEnd = 1.5f;
    glm::vec4 colourStart{1.0f};
    glm::vec4 colourEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float additive = 0.0f;                ///< 0 alpha blended .. 1 glowing
    float stretch = 0.0f;                 ///< > 0: streaks along velocity, length factor
    bool followCamera = false;            ///< the spawn box moves with the camera (rain)
};
EmitterDesc emitterPreset(ParticlePreset preset);

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
};

/// CPU particle simulation; the renderer draws it as camera-facing billboards.
class ParticleSystem {
public:
    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    EmitterHandle createEmitter(const EmitterDesc& desc, const glm::vec3& position);
    EmitterHandle createEmitter(ParticlePreset preset, const glm::vec3& position);
    bool isValid(EmitterHandle h) const;
    void setPosition(EmitterHandle h, const glm::vec3& position);
    /// Emitter velocity, inherited by new particles (smoke left behind a moving aeroplane).
    void setVelocity(EmitterHandle h, const glm::vec3& velocity);
    void setRate(EmitterHandle h, float perSecond);
    void burst(EmitterHandle h, int count);
    /// Stops emitting; the emitter goes away by itself once its particles have died.
    void stop(EmitterHandle h);
    /// Removes the emitter and its particles at once.
    void destroy(EmitterHandle h);
    void clear();

    /// Scales every emitter's particle budget (0..1); set from the quality level.
    void setBudgetScale(float scale);
    float budgetScale() const;
    /// Advances the simulation by dt seconds; cameraPosition places camera-following emitters.
    void update(float dt, const glm::vec3& cameraPosition);

    std::size_t emitterCount() const;
    std::size_t liveParticles() const;
    std::size_t liveParticles(EmitterHandle h) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------------------------
// Quality.

struct QualitySettings {
    int level = 3;
    int shadowMapSize = 0;     ///< 0: no shadows
    bool softShadows = false;  ///< 4-tap filtered
    float particleScale = 1.0f;
    int cloudOctaves = 3;      ///< 0: flat cloud tint, no noise
    bool waterDetail = true;   ///< second wave set and glints
    bool msaa = false;         ///< what the platform should ask for at start-up
};
/// Settings for a level 0..5 (clamped). The menu's presets use 1, 3 and 5.
QualitySettings qualityForLevel(int level);

// ---------------------------------------------------------------------------------------------
// The renderer.

struct RendererConfig {
    bool nullBackend = false;             ///< no GL at all: nothing drawn, everything else works
    std::filesystem::path fontDirectory;  ///< holds DejaVuSans.ttf and DejaVuSans-Bold.ttf
    int quality = 3;
};

/// Visibility change of one visibility key since the previous frame.
struct VisibilityChange {
    std::uint64_t key = 0;
    bool visible = false;
};

struct FrameStats {
    int meshesSubmitted = 0;
    int meshesDrawn = 0;        ///< summed over cameras, after culling
    int triangles = 0;
    int uiDraws = 0;
    int drawCalls = 0;
    int particles = 0;
};

class Renderer {
public:
    /// GL back end needs a current 3.3 core context. Null when it cannot start (logged with
    /// the reason in *error).
    static std::unique_ptr<Renderer> create(const RendererConfig& config,
                                            std::string* error = nullptr);
    virtual ~Renderer() = default;

    virtual bool isNull() const = 0;

    /// Uploads a mesh once; draw it any number of times by handle.
    virtual MeshHandle createMesh(const MeshData& data) = 0;
    virtual void destroyMesh(MeshHandle mesh) = 0;
    virtual bool isValid(MeshHandle mesh) const = 0;

    /// Loads a PNG (or any stb_image format); an invalid handle and a logged error on failure.
    virtual TextureHandle loadTexture(const std::filesystem::path& path) = 0;
    /// RGBA8 pixels, rows top to bottom.
    virtual TextureHandle createTexture(int width, int height,
                                        std::span<const std::uint8_t> rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    virtual bool isValid(TextureHandle texture) const = 0;
    /// Size in pixels (0, 0 for an invalid handle).
    virtual glm::ivec2 textureSize(TextureHandle texture) const = 0;

    /// Width and height in pixels of a single line of text (height: the font's line height).
    virtual glm::vec2 measureText(std::string_view text, float size,
                                  FontFace font = FontFace::Regular) const = 0;
    /// False when the fonts could not be loaded (text then draws nothing and measures 0).
    virtual bool fontsLoaded() const = 0;

    virtual void setQuality(int level) = 0;
    virtual const QualitySettings& quality() const = 0;

    virtual ParticleSystem& particles() = 0;

    /// Culls, draws every camera view, then particles and the interface; reports visibility.
    virtual void render(const FrameDesc& frame) = 0;
    /// Keys that became visible or invisible during the last render().
    virtual const std::vector<VisibilityChange>& visibilityChanges() const = 0;
    virtual bool isVisible(std::uint64_t key) const = 0;
    virtual const FrameStats& stats() const = 0;
};

}  // namespace sky::gfx
