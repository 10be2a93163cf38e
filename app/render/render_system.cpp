#include "app/render/render_system.h"

#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/components.h"
#include "app/render/shadow_casters.h"
#include "app/ui/draw_list.h"

namespace sky {
namespace {

std::optional<gfx::Primitive> primitiveNamed(const std::string& name) {
    static const std::pair<const char*, gfx::Primitive> table[] = {
        {"box", gfx::Primitive::Box},         {"sphere", gfx::Primitive::Sphere},
        {"cylinder", gfx::Primitive::Cylinder}, {"cone", gfx::Primitive::Cone},
        {"capsule", gfx::Primitive::Capsule}, {"torus", gfx::Primitive::Torus},
        {"plane", gfx::Primitive::Plane},
    };
    for (const auto& [n, p] : table) {
        if (name == n) return p;
    }
    return std::nullopt;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t hashFloat(std::uint64_t h, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return mix(h, bits);
}

std::uint64_t hashParts(const std::vector<ModelPartDef>& parts) {
    std::uint64_t h = parts.size();
    for (const auto& p : parts) {
        h = mix(h, std::hash<std::string>{}(p.mesh));
        for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                        p.rotation.z, p.scale.x, p.scale.y, p.scale.z, p.color.r, p.color.g,
                        p.color.b, p.color.a, p.emissive}) {
            h = hashFloat(h, f);
        }
    }
    return h;
}

// Game objects look along +z; the renderer's cameras look along -z.
glm::quat toRendererCamera(const glm::quat& q) {
    return q * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
}

gfx::Rect toRect(const ui::UiRect& r) { return {r.x, r.y, r.w, r.h}; }

std::optional<gfx::Icon> iconNamed(const std::string& name) {
    static const std::pair<const char*, gfx::Icon> table[] = {
        {"coin", gfx::Icon::Coin}, {"arrow", gfx::Icon::Arrow}, {"lock", gfx::Icon::Lock},
        {"gear", gfx::Icon::Gear}, {"pause", gfx::Icon::Pause}, {"play", gfx::Icon::Play},
        {"star", gfx::Icon::Star}, {"tick", gfx::Icon::Tick},   {"home", gfx::Icon::Home},
        {"restart", gfx::Icon::Restart},
    };
    for (const auto& [n, i] : table) {
        if (name == n) return i;
    }
    return std::nullopt;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<gfx::Renderer> renderer, std::filesystem::path assetRoot)
    : renderer_(std::move(renderer)), assetRoot_(std::move(assetRoot)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setFramebufferSize(int width, int height, float uiScale) {
    width_ = width;
    height_ = height;
    uiScale_ = uiScale;
}

RenderSystem::UiSize RenderSystem::uiSize() const {
    // The interface is laid out in window pixels and drawn scaled by uiScale_, so on a
    // high-density screen (a phone's browser) its size is the framebuffer's divided by it.
    if (!(uiScale_ > 0.f) || uiScale_ == 1.f) return {width_, height_};
    return {static_cast<int>(std::lround(width_ / uiScale_)), static_cast<int>(std::lround(height_ / uiScale_))};
}

gfx::MeshHandle RenderSystem::meshFor(const std::string& primitive) {
    if (auto it = primitives_.find(primitive); it != primitives_.end()) return it->second;
    auto kind = primitiveNamed(primitive);
    if (!kind) {
        log::warn("unknown mesh '" + primitive + "': drawing a box");
        kind = gfx::Primitive::Box;
    }
    gfx::MeshHandle h = renderer_->createMesh(gfx::makePrimitive(*kind));
    primitives_[primitive] = h;
    return h;
}

// Terrain tiles of 500 m keep a 5 km terrain at a hundred draws, of which a view sees a third
// and the shadow map a handful. Models are tiled finer so that their detail can follow the
// distance; a tile whose nearest point lies beyond kFarDetail metres draws its far mesh.
constexpr float kTerrainTile = 500.f;
constexpr float kModelTile = 250.f;
// Scenery that casts no shadow (farmland, spread over a whole level) is one draw per larger
// tile: the shadow map never draws it, so only the view's culling and the far mesh need the
// tiles, and the draws, not the triangles, are what a browser's software GL pays for.
constexpr float kSceneryTile = 500.f;
constexpr float kFarDetail = 300.f;
// Coarser levels than that are chosen by what they change on screen: a level is drawn when
// its error, at the tile's nearest point and through the fog, moves at most one pixel.
constexpr float kDetailTolerance = 1.0f;
// Terrain levels take every 2nd, 4th and 8th row and column of the grid inside a tile.
constexpr int kTerrainSteps[] = {2, 4, 8};

RenderSystem::Tile RenderSystem::tileFor(const gfx::MeshData& bounds) {
    Tile t;
    t.centre = 0.5f * (bounds.boundsMin + bounds.boundsMax);
    t.radius = 0.5f * glm::length(bounds.boundsMax - bounds.boundsMin);
    t.halfSize = 0.5f * (bounds.boundsMax - bounds.boundsMin);
    return t;
}

RenderSystem::Tiles RenderSystem::upload(const gfx::MeshData& mesh) {
    Tiles tiles;
    for (const gfx::MeshData& piece : gfx::splitIntoTiles(mesh, kTerrainTile)) {
        Tile t = tileFor(piece);
        t.addLevel(renderer_->createMesh(piece));
        tiles.push_back(std::move(t));
    }
    return tiles;
}

// Terrain tiles put the triangles that can cast a shadow first, at every level, so that the
// shadow map draws the hills but not the flat ground round an airfield, which covers the map's
// whole area.
RenderSystem::Tiles RenderSystem::uploadTerrain(const gfx::MeshData& grid, int cellsX, int cellsZ,
                                                float cellSize) {
    const int tileCells = std::max(1, static_cast<int>(std::lround(kTerrainTile / cellSize)));
    const glm::vec2 rimMin(grid.boundsMin.x, grid.boundsMin.z);
    const glm::vec2 rimMax(grid.boundsMax.x, grid.boundsMax.z);
    Tiles tiles;
    for (gfx::TerrainTile& piece :
         gfx::makeTerrainTiles(grid, cellsX, cellsZ, tileCells, kTerrainSteps)) {
        Tile t = tileFor(piece.levels.front());
        for (std::size_t k = 0; k < piece.levels.size(); ++k) {
            t.shadowIndexCounts.push_back(
                gfx::castersFirst(piece.levels[k], grid.boundsMin.y, rimMin, rimMax));
            t.addLevel(renderer_->createMesh(piece.levels[k]), {piece.errors[k], 0.f});
        }
        tiles.push_back(std::move(t));
    }
    return tiles;
}

void RenderSystem::releaseTiles(const Tiles& tiles) {
    for (const Tile& tile : tiles) {
        for (gfx::MeshHandle h : tile.meshes) renderer_->destroyMesh(h);
    }
}

void RenderSystem::addTiles(const Tiles& tiles, gfx::MeshDraw draw, gfx::FrameDesc& frame) const {
    gfx::DetailView view = detailView_;
    if (!draw.material.fog) view.fog.mode = gfx::FogMode::Off;
    const float scale = glm::length(glm::vec3(draw.transform[0]));
    // The box in the world around the tile's turned box: |M| maps half sizes to half sizes.
    glm::mat3 spread = glm::mat3(draw.transform);
    for (int c = 0; c < 3; ++c) spread[c] = glm::abs(spread[c]);
    for (const Tile& t : tiles) {
        const glm::vec3 centre = glm::vec3(draw.transform * glm::vec4(t.centre, 1.f));
        // Both the bounding sphere and the box hold the whole tile, so neither is farther than
        // the tile itself and the larger distance is the tighter bound: a square tile seen
        // along its side comes much nearer to its sphere than to its box.
        const glm::vec3 outside =
            glm::max(glm::abs(cameraPosition_ - centre) - spread * t.halfSize, glm::vec3(0.f));
        const float gap = std::max(glm::length(centre - cameraPosition_) - t.radius * scale,
                                   glm::length(outside));
        const int level = t.meshes.size() == 1
                              ? 0
                              : gfx::chooseDetail(t.levels, gap, view,
                                                  kDetailTolerance / std::max(scale, 1e-6f));
        draw.mesh = t.meshes[static_cast<std::size_t>(level)];
        frame.meshes.push_back(draw);
        if (!t.shadowIndexCounts.empty()) {
            const std::uint32_t casters = t.shadowIndexCounts[static_cast<std::size_t>(level)];
            frame.meshes.back().shadowIndexCount = casters;
            frame.meshes.back().material.castShadow = draw.material.castShadow && casters > 0;
        }
    }
}

const RenderSystem::Tiles& RenderSystem::meshForParts(const MeshRenderer& r) {
    std::uint64_t key = r.id().key();
    std::uint64_t hash;
    if (auto it = rendererModel_.find(key); it != rendererModel_.end()) {
        hash = it->second;
    } else {
        // The tile size depends on the shadow flag, so the same parts with the other flag
        // are another set of tiles.
        hash = hashParts(r.parts) ^ (r.castShadow ? 0u : 0x9e3779b97f4a7c15ull);
        rendererModel_[key] = hash;
    }
    if (auto it = models_.find(hash); it != models_.end()) return it->second;
    std::vector<gfx::ModelPart> parts;
    parts.reserve(r.parts.size());
    for (const auto& p : r.parts) {
        gfx::ModelPart m;
        m.primitive = primitiveNamed(p.mesh).value_or(gfx::Primitive::Box);
        m.position = p.position;
        m.rotation = eulerDegreesToQuat(p.rotation);
        m.scale = p.scale;
        m.colour = p.color.vec();
        if (p.emissive > 0) m.colour = glm::vec4(glm::min(glm::vec3(m.colour) * (1.f + p.emissive), glm::vec3(1.f)), m.colour.a);
        parts.push_back(m);
    }
    Tiles tiles;
    for (const auto& group : gfx::groupPartsIntoTiles(parts, r.castShadow ? kModelTile : kSceneryTile)) {
        const gfx::MeshData nearMesh = gfx::buildModel(group, gfx::ModelDetail::Near);
        Tile t = tileFor(nearMesh);
        t.addLevel(renderer_->createMesh(nearMesh));
        // The far mesh is drawn from kFarDetail on, as it always was; the distant one where,
        // beyond that, its coarser round parts would not show.
        t.addLevel(renderer_->createMesh(gfx::buildModel(group, gfx::ModelDetail::Far)),
                   {0.f, kFarDetail});
        t.addLevel(renderer_->createMesh(gfx::buildModel(group, gfx::ModelDetail::Distant)),
                   {gfx::modelDetailError(group, gfx::ModelDetail::Distant), kFarDetail});
        tiles.push_back(std::move(t));
    }
    compositeModels_.insert(hash);
    return models_[hash] = std::move(tiles);
}

void RenderSystem::buildEnvironment(World& world, gfx::FrameDesc& frame) {
    RenderSettings* settings = RenderSettings::current(world);
    gfx::EnvironmentPreset preset = gfx::EnvironmentPreset::Day;
    if (settings) {
        if (settings->sky == "thunder") preset = gfx::EnvironmentPreset::Thunder;
        if (settings->sky == "thickcloud") preset = gfx::EnvironmentPreset::ThickCloud;
    }
    frame.environment = gfx::environmentPreset(preset);
    if (settings) frame.environment.sky.flash = settings->lightning;
    if (auto* light = world.findComponent<Light>()) {
        frame.environment.light.intensity = light->intensity;
        frame.environment.light.colour = glm::vec3(light->color.vec());
        frame.environment.light.direction = light->transform().forward();
    }
}

void RenderSystem::collect(World& world, gfx::FrameDesc& frame) {
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) {
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) hidden_.push_back(r);
                continue;
            }
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                gfx::MeshDraw d;
                bool composite = !r->parts.empty();
                d.transform = o.transform().worldMatrix();
                d.material.colour = composite ? glm::vec4(1.f) : r->color.vec();
                d.material.emissive = glm::vec3(d.material.colour) * r->emissive;
                d.material.shading = r->smooth ? gfx::Shading::Smooth : gfx::Shading::Flat;
                d.material.castShadow = r->castShadow;
                d.visibilityKey = r->id().key();
                visibilityOwners_[d.visibilityKey] = r;
                if (!composite) {
                    d.mesh = meshFor(r->mesh);
                    frame.meshes.push_back(d);
                    continue;
                }
                // Every tile carries the same visibility key: the object is seen when any is.
                addTiles(meshForParts(*r), d, frame);
            } else if (auto* t = dynamic_cast<TerrainRenderer*>(c.get())) {
                std::uint64_t key = t->id().key();
                auto it = models_.find(key);
                if (it == models_.end()) {
                    gfx::TerrainDesc desc;
                    desc.sizeX = t->size.x;
                    desc.sizeZ = t->size.y;
                    desc.cellsX = desc.cellsZ = std::max(8, t->resolution);
                    glm::vec3 origin = o.transform().position();
                    desc.height = [t, origin](float x, float z) { return t->heightAt(x + origin.x, z + origin.z) - origin.y; };
                    glm::vec4 grass = t->grass.vec(), rock = t->rock.vec();
                    desc.colour = [grass, rock](float, float, float h, float slope) {
                        float k = std::clamp(slope * 1.5f + h / 200.f, 0.f, 1.f);
                        return glm::mix(grass, rock, k);
                    };
                    it = models_.emplace(key, uploadTerrain(gfx::makeTerrain(desc), desc.cellsX,
                                                            desc.cellsZ, desc.sizeX / desc.cellsX)).first;
                }
                gfx::MeshDraw d;
                d.transform = glm::translate(glm::mat4(1.f), o.transform().position());
                d.material.shading = gfx::Shading::Flat;
                d.material.specular = 0.02f;
                addTiles(it->second, d, frame);
            } else if (auto* w = dynamic_cast<WaterSurface*>(c.get())) {
                std::uint64_t key = w->id().key();
                auto it = models_.find(key);
                if (it == models_.end()) {
                    auto mesh = gfx::makeWaterSurface(w->size.x, w->size.y, 64, 0.f,
                                                      [](float, float) { return -10.f; });
                    it = models_.emplace(key, upload(mesh)).first;
                }
                gfx::MeshDraw d;
                d.transform = glm::translate(glm::mat4(1.f), o.transform().position());
                d.material.shading = gfx::Shading::Water;
                d.material.castShadow = false;
                addTiles(it->second, d, frame);
            }
        }
    });
}

void RenderSystem::updateParticles(World& world, const glm::vec3& cameraPos) {
    auto& ps = renderer_->particles();
    for (ParticleEmitter* e : world.findComponents<ParticleEmitter>()) {
        std::uint64_t key = e->id().key();
        auto it = emitters_.find(key);
        bool want = e->playing() && e->isActiveAndEnabled();
        if (want && (it == emitters_.end() || !ps.isValid(it->second))) {
            gfx::ParticlePreset p = gfx::ParticlePreset::SmokeTrail;
            if (e->preset == "explosion") p = gfx::ParticlePreset::Explosion;
            if (e->preset == "rain") p = gfx::ParticlePreset::Rain;
            if (e->preset == "speed") p = gfx::ParticlePreset::SpeedStreaks;
            auto h = ps.createEmitter(p, e->transform().position());
            if (e->rate >= 0) ps.setRate(h, e->rate);
            it = emitters_.insert_or_assign(key, h).first;
        }
        if (it == emitters_.end()) continue;
        if (!want) {
            ps.stop(it->second);
            emitters_.erase(it);
            continue;
        }
        ps.setPosition(it->second, e->transform().position());
    }
    double now = world.time().time;
    float dt = static_cast<float>(now - lastTime_);
    lastTime_ = now;
    ps.update(std::clamp(dt, 0.f, 0.1f), cameraPos);
}

void RenderSystem::buildUi(gfx::FrameDesc& frame) {
    if (!uiSource_) return;
    std::vector<ui::UiDrawCmd> cmds;
    const UiSize size = uiSize();
    uiSource_(cmds, size.width, size.height);
    gfx::UiList& out = frame.ui;
    for (const auto& c : cmds) {
        switch (c.kind) {
            case ui::UiDrawCmd::Kind::RoundedRect:
                out.panel(toRect(c.rect), c.radius, c.colour, c.gradient ? c.colourBottom : c.colour,
                          c.outlineWidth, c.outlineColour);
                break;
            case ui::UiDrawCmd::Kind::Picture: {
                if (c.pictureIsAsset) {
                    auto it = textures_.find(c.picture);
                    if (it == textures_.end()) {
                        it = textures_.emplace(c.picture, renderer_->loadTexture(assetRoot_ / c.picture)).first;
                    }
                    gfx::FillMode fm = static_cast<gfx::FillMode>(c.fill);
                    // The interface grows vertical fills from the bottom; the renderer's
                    // default grows them from the top.
                    bool reverse = c.fill == ui::FillMethod::Vertical ? !c.fillReverse : c.fillReverse;
                    out.image(toRect(c.rect), it->second, c.colour, fm, c.fillAmount, reverse);
                } else if (auto icon = iconNamed(c.picture)) {
                    out.icon(toRect(c.rect), *icon, c.colour);
                } else {
                    // Rounded shapes: "circle" and knobs are fully round, the rest panels.
                    float r = (c.picture == "circle" || c.picture.rfind("joystick", 0) == 0)
                                  ? std::min(c.rect.w, c.rect.h) * 0.5f
                                  : std::min(c.rect.w, c.rect.h) * 0.2f;
                    gfx::UiDraw d;
                    d.kind = gfx::UiDraw::Kind::RoundedRect;
                    d.rect = toRect(c.rect);
                    d.colour = d.colourBottom = c.colour;
                    d.radius = r;
                    if (c.fill == ui::FillMethod::Horizontal) d.rect.w *= std::clamp(c.fillAmount, 0.f, 1.f);
                    if (c.fill == ui::FillMethod::Vertical) {
                        float h = d.rect.h * std::clamp(c.fillAmount, 0.f, 1.f);
                        d.rect.y += d.rect.h - h;
                        d.rect.h = h;
                    }
                    out.add(d);
                }
                break;
            }
            case ui::UiDrawCmd::Kind::Text: {
                gfx::TextAlign a = c.hAlign == ui::HAlign::Left    ? gfx::TextAlign::Left
                                   : c.hAlign == ui::HAlign::Right ? gfx::TextAlign::Right
                                                                   : gfx::TextAlign::Centre;
                float x = a == gfx::TextAlign::Left ? c.rect.x : a == gfx::TextAlign::Right ? c.rect.x + c.rect.w : c.rect.x + c.rect.w * 0.5f;
                float lineH = renderer_->measureText("Ag", c.fontSize).y;
                float y = c.rect.y + (c.rect.h - lineH) * 0.5f;
                out.text(c.text, x, y, c.fontSize, c.colour, a, c.bold ? gfx::FontFace::Bold : gfx::FontFace::Regular);
                break;
            }
            case ui::UiDrawCmd::Kind::PushClip: out.pushClip(toRect(c.rect)); break;
            case ui::UiDrawCmd::Kind::PopClip: out.popClip(); break;
        }
    }
}

// A switched-off renderer is not drawn, but whether a camera would see it is still tracked
// (by its bounding sphere), so components waiting for it to come into view hear about it.
void RenderSystem::trackHiddenRenderers(const gfx::FrameDesc& frame) {
    if (frame.cameras.empty()) return;
    const gfx::Camera& cam = frame.cameras.front().camera;
    float aspect = height_ > 0 ? float(width_) / float(height_) : 16.f / 9.f;
    gfx::Frustum frustum(cam.projectionMatrix(aspect) * cam.viewMatrix());
    for (const auto& ref : hidden_) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        glm::vec3 s = r->transform().lossyScale();
        float radius = 0.87f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z), 1.f});
        bool seen = frustum.containsSphere(r->transform().position(), radius);
        if (seen != r->visible) {
            r->visible = seen;
            visibilityOwners_[r->id().key()] = r;
            hiddenChanges_.push_back({r->id().key(), seen});
        }
    }
    hidden_.clear();
}

void RenderSystem::deliverVisibility(World& world) {
    std::vector<gfx::VisibilityChange> changes(renderer_->visibilityChanges().begin(),
                                               renderer_->visibilityChanges().end());
    changes.insert(changes.end(), hiddenChanges_.begin(), hiddenChanges_.end());
    hiddenChanges_.clear();
    for (const auto& ch : changes) {
        auto it = visibilityOwners_.find(ch.key);
        if (it == visibilityOwners_.end()) continue;
        Component* owner = it->second.get();
        if (!owner) {
            visibilityOwners_.erase(it);
            continue;
        }
        if (auto* mr = dynamic_cast<MeshRenderer*>(owner)) mr->visible = ch.visible;
        SceneObject& o = owner->object();
        for (auto& c : std::vector<Component*>([&] {
                 std::vector<Component*> v;
                 for (auto& p : o.components()) v.push_back(p.get());
                 return v;
             }())) {
            // Visibility is news about the object, so disabled components hear it too (a
            // component may switch itself off while unseen and back on when seen again).
            if (!c->object().activeInHierarchy()) continue;
            world.callHook(*c, ch.visible ? &Component::onBecameVisible : &Component::onBecameInvisible,
                           ch.visible ? "onBecameVisible" : "onBecameInvisible");
        }
    }
}

void RenderSystem::render(World& world) {
    gfx::FrameDesc frame;
    frame.framebufferWidth = width_;
    frame.framebufferHeight = height_;
    frame.uiScale = uiScale_;
    frame.time = static_cast<float>(world.time().time);
    // Headless no mesh is submitted, so nothing reads the light, fog, sky or camera: the
    // scene walks that find them are saved.
    if (drawing()) buildEnvironment(world, frame);
    Camera* cam = drawing() ? Camera::current(world) : nullptr;
    glm::vec3 camPos(0.f);
    if (cam) {
        gfx::CameraView view;
        view.camera.position = camPos = cam->transform().position();
        cameraPosition_ = camPos;
        view.camera.rotation = toRendererCamera(cam->transform().rotation());
        // Turned round, a scene camera would show an object's +x (its right) on the left:
        // the scenes are laid out with +x to the right of +z ahead and +y up.
        view.camera.mirrored = true;
        view.camera.fovYDegrees = cam->fieldOfView;
        view.camera.nearPlane = cam->nearClip;
        view.camera.farPlane = cam->farClip;
        frame.cameras.push_back(view);
        detailView_ = gfx::detailViewFor(cam->fieldOfView, height_, frame.environment.fog);
    }
    if (drawing()) {
        collect(world, frame);
        if (world.sceneLoads() != sceneLoadsSeen_) {
            sceneLoadsSeen_ = world.sceneLoads();
            dropModelsOfOldScenes();
        }
        updateParticles(world, camPos);
        buildUi(frame);
        const UiSize size = uiSize();
        for (auto& o : overlays_) o(frame.ui, size.width, size.height);
    }
    renderer_->render(frame);
    logStats();
    trackHiddenRenderers(frame);
    deliverVisibility(world);
}

// Composite models are shared by content, so they outlive the objects that showed them. After
// the first frame of a new scene has asked for its models, those that no renderer uses any
// more (the last scene's) are released; one needed again later is built again.
void RenderSystem::dropModelsOfOldScenes() {
    std::unordered_set<std::uint64_t> used;
    for (const auto& entry : rendererModel_) used.insert(entry.second);
    for (auto it = compositeModels_.begin(); it != compositeModels_.end();) {
        if (used.count(*it)) {
            ++it;
            continue;
        }
        if (auto model = models_.find(*it); model != models_.end()) {
            releaseTiles(model->second);
            models_.erase(model);
        }
        it = compositeModels_.erase(it);
    }
}

// A log line every ten seconds or so of frames: what the scene costs the GPU side.
void RenderSystem::logStats() {
    constexpr int kEvery = 600;
    if (!drawing() || ++framesSinceStats_ < kEvery) return;
    framesSinceStats_ = 0;
    const gfx::FrameStats& s = renderer_->stats();
    log::info("render: " + std::to_string(s.meshesSubmitted) + " meshes submitted, " +
               std::to_string(s.meshesDrawn) + " drawn, " + std::to_string(s.triangles) +
               " triangles (" + std::to_string(s.shadowTriangles) + " more in the shadow map), " + std::to_string(s.drawCalls) + " draw calls, " +
               std::to_string(s.uiDraws) + " interface items, " + std::to_string(s.particles) +
               " particles");
}

void RenderSystem::objectDestroyed(World&, SceneObject& object) {
    for (auto& c : object.components()) {
        std::uint64_t key = c->id().key();
        rendererModel_.erase(key);
        visibilityOwners_.erase(key);
        if (auto it = emitters_.find(key); it != emitters_.end()) {
            renderer_->particles().stop(it->second);
            emitters_.erase(it);
        }
        if (dynamic_cast<TerrainRenderer*>(c.get()) || dynamic_cast<WaterSurface*>(c.get())) {
            if (auto it = models_.find(key); it != models_.end()) {
                releaseTiles(it->second);
                models_.erase(it);
            }
        }
    }
}

}  // namespace sky
