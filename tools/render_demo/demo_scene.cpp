/*
 * Builds a fixed landscape once and then turns a time value into a complete frame.
 * buildDemoScene() creates the meshes, textures and particle emitters in the renderer and keeps
 * their draws and handles in DemoScene; describeFrame() copies the static draws, adds the plane,
 * camera and UI, and moves the emitters. It therefore has to follow buildDemoScene() with the same
 * renderer. Terrain, houses, trees and sea floor take their height from groundHeight(), so they
 * stay aligned when it changes. Placement and motion come from formulas without a random
 * generator, which makes them repeatable.
 */
#include "tools/render_demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/render_demo/demo_models.h"

namespace sky::demo {
namespace {

using namespace gfx;

// Eases from 0 at e0 to 1 at e1. The edges must differ but may be reversed: smooth(-120, -300,
// -210) starts from 90 / 180 = 0.5, and the result grows as x falls.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Taking off the floor gives a fraction from 0 up to 1 for negative values too. The same arguments
// give the same result, so trees keep their places from run to run.
float hash(float x, float z) {
    const float h = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
    return h - std::floor(h);
}

glm::vec4 groundColour(float x, float z, float h, float slope) {
    const glm::vec4 sand{0.86f, 0.79f, 0.58f, 1}, grass{0.38f, 0.62f, 0.3f, 1};
    const glm::vec4 meadow{0.5f, 0.7f, 0.33f, 1}, rock{0.52f, 0.5f, 0.48f, 1};
    const glm::vec4 snow{0.95f, 0.96f, 0.98f, 1}, seabed{0.62f, 0.6f, 0.45f, 1};
    if (h < -0.3f) return seabed;
    // Sand only along the coast; inland the flat ground is grass with a little variation.
    const float beach = smooth(110.0f, 160.0f, x) * (1.0f - smooth(0.6f, 2.0f, h));
    glm::vec4 c = glm::mix(grass, meadow, 0.5f + 0.5f * std::sin(x * 0.02f) * std::cos(z * 0.017f));
    c = glm::mix(c, sand, beach);
    c = glm::mix(c, meadow, smooth(10.0f, 45.0f, h) * 0.7f);
    // Each mix paints over the ones before, so snow comes last. Rock needs both a steep slope and
    // height: below 3 units its weight is 0 however steep the ground.
    c = glm::mix(c, rock, smooth(0.25f, 0.45f, slope) * smooth(3.0f, 12.0f, h));
    return glm::mix(c, snow, smooth(125.0f, 150.0f, h));
}

glm::mat4 trs(glm::vec3 p, float yawDeg = 0.0f, glm::vec3 s = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    return glm::scale(m, s);
}

// Ground, runway, apron and sea keep key 0. The other objects get a number of their own: 1 and 2
// for the buildings, 7 for the plane, 100 to 117 for houses, 500 to 503 for rings, and trees from
// 1000 up.
MeshDraw draw(MeshHandle mesh, const glm::mat4& m, Shading shading = Shading::Flat,
              std::uint64_t key = 0) {
    MeshDraw d;
    d.mesh = mesh;
    d.transform = m;
    d.material.shading = shading;
    d.visibilityKey = key;
    return d;
}

glm::vec3 planePosition(float t) {
    return {std::sin(t * 0.35f) * 5.0f, 42.0f - t * 0.8f, 430.0f - 48.0f * t};
}

// Applied right to left: a 3 degree nose-up pitch, the bank, then half a turn, because the model's
// nose points to +z and the flight goes to -z. The bank follows the cosine of the sway's phase, so
// it is greatest where the sideways speed is.
glm::quat planeRotation(float t) {
    const float bank = std::cos(t * 0.35f) * 0.2f;
    return glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
           glm::angleAxis(bank, glm::vec3(0, 0, 1)) *
           glm::angleAxis(glm::radians(-3.0f), glm::vec3(1, 0, 0));
}

void scatterTrees(DemoScene& s, MeshHandle pine, MeshHandle round, int count, int firstKey) {
    int placed = 0;
    // Rejected spots use up attempts, not trees. The cap of 20 tries per tree ends the loop even
    // where few spots qualify, so fewer trees than asked for may result.
    for (int i = 0; placed < count && i < count * 20; ++i) {
        const float x = -140.0f - hash(i * 1.7f, 3.1f) * 520.0f;
        const float z = -700.0f + hash(i * 2.3f, 7.7f) * 1300.0f;
        const float h = groundHeight(x, z);
        if (h > 110.0f || (x > -260 && z > 120 && z < 330)) continue;  // keep the town clear
        const float scale = 1.6f + hash(i * 0.37f, 1.3f) * 1.2f;
        s.statics.push_back(draw(i % 3 == 0 ? round : pine,
                                 trs({x, h - 0.2f, z}, hash(i, 9.0f) * 360.0f, glm::vec3(scale)),
                                 Shading::Flat, static_cast<std::uint64_t>(firstKey + placed)));
        ++placed;
    }
}

}  // namespace

// Adds hills in the west and north to a nearly flat middle. For x from -120 to 150 and z above
// -380 only the last term remains, 0.3 * n.
float groundHeight(float x, float z) {
    const float n = std::sin(x * 0.011f + 1.3f) * std::cos(z * 0.009f) +
                    0.5f * std::sin(x * 0.027f + z * 0.021f) +
                    0.25f * std::cos(x * 0.061f - z * 0.047f);
    float h = 0.0f;
    const float west = smooth(-120.0f, -300.0f, x);
    h += west * (28.0f + 22.0f * n);
    h += smooth(-450.0f, -800.0f, x) * (90.0f + 45.0f * n);
    const float north = smooth(-380.0f, -700.0f, z) * smooth(120.0f, -200.0f, x);
    h += north * (40.0f + 25.0f * n);
    h -= smooth(150.0f, 270.0f, x) * 9.0f;  // the coast drops into the sea to the east
    return h + 0.3f * n * (1.0f - west);
}

DemoScene buildDemoScene(Renderer& r, int extraTrees) {
    DemoScene s;
    TerrainDesc terrain;
    terrain.sizeX = terrain.sizeZ = 2400.0f;
    terrain.cellsX = terrain.cellsZ = 150;
    terrain.height = groundHeight;
    terrain.colour = groundColour;
    s.statics.push_back(draw(r.createMesh(makeTerrain(terrain)), glm::mat4(1.0f), Shading::Flat));
    s.statics.back().material.specular = 0.03f;
    s.statics.back().material.castShadow = false;  // rolling ground: only objects cast

    MeshDraw runway = draw(r.createMesh(makeRunway(640.0f, 34.0f)), trs({0, 0.02f, 0}));
    runway.material.specular = 0.05f;
    s.statics.push_back(runway);
    MeshDraw apron = draw(r.createMesh(makeBox()), trs({-48, 0.03f, 10}, 0, {40, 0.1f, 120}));
    apron.material.colour = {0.42f, 0.43f, 0.46f, 1};
    s.statics.push_back(apron);
    s.statics.push_back(draw(r.createMesh(makeTerminal()), trs({-88, 0, 10}, 90), Shading::Flat, 1));
    s.statics.push_back(draw(r.createMesh(makeTower()), trs({-80, 0, 110}), Shading::Smooth, 2));

    const MeshHandle houses[3] = {
        r.createMesh(makeHouse({0.95f, 0.9f, 0.8f, 1}, {0.75f, 0.28f, 0.22f, 1})),
        r.createMesh(makeHouse({0.85f, 0.9f, 0.95f, 1}, {0.3f, 0.35f, 0.45f, 1})),
        r.createMesh(makeHouse({0.98f, 0.85f, 0.6f, 1}, {0.55f, 0.32f, 0.2f, 1}))};
    for (int i = 0; i < 18; ++i) {
        // Six houses to a row: i = 7 gives x = -166, z = 172. Colour and yaw depend on the column
        // alone, since 2 and 3 divide 6, so the three rows repeat.
        const float x = -150.0f - (i % 6) * 16.0f, z = 150.0f + (i / 6) * 22.0f;
        s.statics.push_back(draw(houses[i % 3], trs({x, groundHeight(x, z) - 0.3f, z},
                                                    (i % 2) * 90.0f), Shading::Flat, 100 + i));
    }
    scatterTrees(s, r.createMesh(makePineTree()), r.createMesh(makeRoundTree()),
                 110 + extraTrees, 1000);

    const MeshHandle ring = r.createMesh(makeTorus(0.05f, 40, 10));
    for (int i = 0; i < 4; ++i) {
        glm::mat4 m = trs({std::sin(i * 0.9f) * 8.0f, 36.0f - i * 7.0f, 300.0f - i * 90.0f});
        m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
        MeshDraw d = draw(ring, glm::scale(m, glm::vec3(22.0f)), Shading::Smooth, 500 + i);
        d.material.colour = {1.0f, 0.72f, 0.1f, 1};
        d.material.emissive = {0.25f, 0.12f, 0.0f};
        d.material.castShadow = false;
        s.statics.push_back(d);
    }

    // The water mesh is moved by 900 in x, so its local x needs the same 900 added to find the
    // ground beneath it. Both numbers must change together.
    auto seaFloor = [](float x, float z) { return groundHeight(x + 900.0f, z); };
    MeshDraw sea = draw(r.createMesh(makeWaterSurface(1400.0f, 2400.0f, 110, 0.0f, seaFloor, 4.0f)),
                        trs({900.0f, 0.0f, 0.0f}), Shading::Water);
    sea.material.castShadow = false;
    s.statics.push_back(sea);

    s.plane = r.createMesh(makeAeroplane());
    // A white disc texture with soft edges: drawn with radial fill it makes a timer ring.
    std::vector<std::uint8_t> disc(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f);
            // Alpha is full from 22 to 30.5 pixels from the centre and fades to 0 at 21 and 31.5,
            // leaving a hollow ring. A distance of 21.5 gives 0.5, stored as 127.
            const float a = std::clamp(31.5f - d, 0.0f, 1.0f) * std::clamp(d - 21.0f, 0.0f, 1.0f);
            disc[(y * 64 + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    s.disc = r.createTexture(64, 64, disc);
    s.smoke = r.particles().createEmitter(ParticlePreset::SmokeTrail, planePosition(0));
    s.streaks = r.particles().createEmitter(ParticlePreset::SpeedStreaks, {0, 0, -20});
    return s;
}

void describeFrame(const DemoScene& s, Renderer& r, float t, int width, int height,
                   EnvironmentPreset preset, FrameDesc& frame) {
    frame.environment = environmentPreset(preset);
    frame.time = t;
    frame.framebufferWidth = width;
    frame.framebufferHeight = height;
    // Starting from a fresh copy drops the plane added for the previous frame, so the same
    // FrameDesc can be reused.
    frame.meshes = s.statics;
    const glm::vec3 p = planePosition(t);
    const glm::quat q = planeRotation(t);
    MeshDraw plane = draw(s.plane, glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q),
                          Shading::Smooth, 7);
    plane.material.specular = 0.5f;
    frame.meshes.push_back(plane);

    r.particles().setPosition(s.smoke, p + q * glm::vec3(0, 0.2f, -7.5f));
    r.particles().setVelocity(s.streaks, glm::vec3(0, 0, 55.0f));

    // The camera sits 36 units behind the plane and looks 35 ahead of it. Its offset is not
    // rotated by q, so the view stays level while the plane banks.
    const glm::vec3 eye = p + glm::vec3(-7.0f, 7.5f, 36.0f);
    CameraView view;
    view.camera = Camera::lookAt(eye, p + glm::vec3(0, 0, -35.0f), {0, 1, 0}, 58.0f);
    view.camera.farPlane = 4000.0f;
    frame.cameras.assign(1, view);
    frame.ui.clear();
    describeUi(s, r, t, width, height, frame.ui);
}

// Sizes are fixed; only positions follow w and h. Each block adds its background before what lies
// on it, so keep that order when inserting elements.
void describeUi(const DemoScene& s, const Renderer& r, float t, int w, int h, UiList& ui) {
    const glm::vec4 panel{0.06f, 0.1f, 0.18f, 0.62f}, panelLow{0.03f, 0.05f, 0.1f, 0.72f};
    const glm::vec4 white{1, 1, 1, 1}, soft{1, 1, 1, 0.75f}, gold{1.0f, 0.78f, 0.18f, 1};
    const glm::vec4 edge{1, 1, 1, 0.16f};
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Coin counter pill.
    ui.panel({24, 22, 190, 56}, 28, panel, panelLow, 1.5f, edge);
    ui.icon({30, 26, 48, 48}, Icon::Coin, gold);
    char coins[32];
    std::snprintf(coins, sizeof coins, "%d", s.coins);
    ui.text(coins, 88, 35, 28, white, TextAlign::Left, FontFace::Bold);

    // Objective with progress bar.
    const float ox = fw * 0.5f - 210.0f;
    ui.panel({ox, 22, 420, 70}, 18, panel, panelLow, 1.5f, edge);
    ui.text("Fly through the rings", fw * 0.5f, 30, 24, white, TextAlign::Centre, FontFace::Bold);
    ui.roundedRect({ox + 24, 66, 372, 12}, 6, {1, 1, 1, 0.18f});
    ui.gradientRect({ox + 24, 66, 372 * 0.62f, 12}, 6, {1.0f, 0.85f, 0.3f, 1}, {1.0f, 0.6f, 0.1f, 1});

    // Round buttons top right.
    const Icon topIcons[2] = {Icon::Gear, Icon::Pause};
    for (int i = 0; i < 2; ++i) {
        const Rect b{fw - 84.0f - i * 72.0f, 22, 58, 58};
        ui.panel(b, 29, panel, panelLow, 1.5f, edge);
        // i = 0 is the rightmost button, so the index is flipped to show the gear left of the
        // pause icon.
        ui.icon({b.x + 14, b.y + 14, 30, 30}, topIcons[1 - i], white);
    }

    // Altitude and speed read-out.
    ui.panel({24, fh - 150, 230, 126}, 20, panel, panelLow, 1.5f, edge);
    ui.text("ALTITUDE", 44, fh - 138, 15, soft, TextAlign::Left, FontFace::Bold);
    char alt[32], spd[32];
    // Must match the height in planePosition(). The cast drops the fraction: at t = 1, 41.2 shows
    // as 41.
    std::snprintf(alt, sizeof alt, "%d m", static_cast<int>(42.0f - t * 0.8f));
    // The plane covers 48 units a second along z; taken as metres that is 172.8 km/h.
    std::snprintf(spd, sizeof spd, "%d km/h", 173);
    ui.text(alt, 44, fh - 118, 30, white, TextAlign::Left, FontFace::Bold);
    ui.text("SPEED", 44, fh - 80, 15, soft, TextAlign::Left, FontFace::Bold);
    ui.text(spd, 44, fh - 60, 26, white, TextAlign::Left, FontFace::Bold);

    // Level timer: a radial ring around the remaining seconds.
    const Rect timer{274, fh - 128, 84, 84};
    ui.roundedRect({timer.x - 6, timer.y - 6, 96, 96}, 48, panel);
    ui.image(timer, s.disc, {1, 1, 1, 0.2f});
    ui.image(timer, s.disc, {0.35f, 0.9f, 0.55f, 1}, FillMode::Radial, 0.7f);
    ui.text("42", timer.x + 42, timer.y + 24, 30, white, TextAlign::Centre, FontFace::Bold);

    // Throttle slider on the right.
    const Rect track{fw - 78, fh * 0.5f - 120, 22, 300};
    ui.roundedRect({track.x - 18, track.y - 46, 58, 392}, 29, panel);
    ui.text("THR", track.x + 11, track.y - 36, 15, soft, TextAlign::Centre, FontFace::Bold);
    ui.roundedRect(track, 11, {1, 1, 1, 0.16f});
    const float level = 0.72f;
    // y grows downwards, so the fill starts 28% down the track: 84 below its top and 216 high. The
    // knob is centred on that edge.
    ui.gradientRect({track.x, track.y + track.h * (1 - level), track.w, track.h * level}, 11,
                    {0.4f, 0.95f, 0.6f, 1}, {0.1f, 0.65f, 0.4f, 1});
    ui.panel({track.x - 9, track.y + track.h * (1 - level) - 14, 40, 28}, 14, white,
             {0.86f, 0.9f, 0.95f, 1}, 1.0f, {0, 0, 0, 0.15f});

    // Result card with stars and buttons.
    const Rect card{fw * 0.5f - 190, fh - 196, 380, 172};
    ui.roundedRect({card.x + 4, card.y + 8, card.w, card.h}, 26, {0, 0, 0, 0.22f});
    ui.panel(card, 26, {1, 1, 1, 0.96f}, {0.9f, 0.93f, 0.97f, 0.96f}, 0, {});
    ui.text("LEVEL 3", fw * 0.5f, card.y + 16, 28, {0.1f, 0.15f, 0.28f, 1}, TextAlign::Centre,
            FontFace::Bold);
    for (int i = 0; i < 3; ++i) {
        ui.icon({fw * 0.5f - 70 + i * 48.0f, card.y + 54, 44, 44}, Icon::Star,
                i < 2 ? gold : glm::vec4(0.78f, 0.8f, 0.86f, 1));
    }
    const Rect play{fw * 0.5f - 80, card.y + 108, 160, 48};
    ui.gradientRect(play, 24, {0.35f, 0.85f, 0.4f, 1}, {0.12f, 0.62f, 0.3f, 1});
    // Centre icon and label together as one group.
    const float label = r.measureText("PLAY", 24, FontFace::Bold).x;
    // A label 60 wide makes the group 94, leaving (160 - 94) / 2 = 33 on each side. The 34 below
    // is icon plus gap.
    const float gx = play.x + (play.w - (24 + 10 + label)) * 0.5f;
    ui.icon({gx, play.y + 12, 24, 24}, Icon::Play, white);
    ui.text("PLAY", gx + 34, play.y + 11, 24, white, TextAlign::Left, FontFace::Bold);
    const Icon side[2] = {Icon::Home, Icon::Restart};
    for (int i = 0; i < 2; ++i) {
        // 74 is the 48 wide button plus the same 26 margin as on the left.
        const Rect b{i == 0 ? card.x + 26 : card.x + card.w - 74, card.y + 108, 48, 48};
        ui.roundedRect(b, 24, {0.2f, 0.45f, 0.9f, 1});
        ui.icon({b.x + 11, b.y + 11, 26, 26}, side[i], white);
    }
}

}  // namespace sky::demo
