// Microseconds per physics step for the two shapes of level the game has: one aeroplane among
// static scenery and trigger volumes, and three vehicles on a town lot.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/packages/vehicle/vehicle.h"
#include "app/physics/physics.h"

namespace {

using namespace sky;
constexpr float kDt = 0.02f;

// A 40 t aeroplane (fuselage and wing boxes) flying a wide circle over a 400 m field of 200
// static buildings, through 30 trigger rings, with its altitude ray every step.
void BM_AeroplaneStep(benchmark::State& state) {
    phys::World world;
    world.createCollider({.halfExtents = {2000, 0.5f, 2000}, .position = {0, -0.5f, 0}});
    for (int i = 0; i < 199; ++i) {
        float x = float(i % 20) * 20.0f - 200.0f, z = float(i / 20) * 40.0f - 200.0f;
        world.createCollider({.halfExtents = {4, 2.0f + float(i % 7), 4}, .position = {x, 4, z}});
    }
    for (int i = 0; i < 30; ++i) {
        float a = float(i) * 0.2094f;
        world.createCollider({.halfExtents = {8, 8, 1}, .isTrigger = true,
                              .position = {150 * std::sin(a), 60, 150 * std::cos(a)}});
    }
    phys::BodyId plane = world.createBody({.mass = 40000, .linearDrag = 0.05f,
                                           .position = {0, 60, 150}, .velocity = {60, 0, 0},
                                           .useGravity = false});
    world.createCollider({.halfExtents = {1.5f, 1.5f, 15}, .body = plane});
    world.createCollider({.halfExtents = {14, 0.3f, 2}, .body = plane});
    for (auto _ : state) {
        glm::vec3 p = world.position(plane);
        glm::vec3 v = world.velocity(plane);
        world.addForce(plane, -p * (40000.0f * glm::dot(v, v) / (150.0f * 150.0f)) +
                                  glm::normalize(v) * 40000.0f * 3.0f);
        world.step(kDt);
        benchmark::DoNotOptimize(world.rayCast(p, {0, -1, 0}));
        benchmark::DoNotOptimize(world.events().size());
    }
}
BENCHMARK(BM_AeroplaneStep)->Unit(benchmark::kMicrosecond);

// A bus, a car and a car with its trailer circling on a lot between 40 buildings, with
// parking-spot triggers and end triggers on every vehicle.
void BM_ThreeVehiclesStep(benchmark::State& state) {
    phys::World world;
    world.createCollider({.halfExtents = {300, 0.5f, 300}, .position = {0, -0.5f, 0}});
    for (int i = 0; i < 40; ++i) {
        float x = float(i % 8) * 30.0f - 105.0f, z = float(i / 8) * 50.0f - 100.0f;
        world.createCollider({.halfExtents = {6, 8, 6}, .position = {x + 15, 8, z + 25}});
    }
    for (int i = 0; i < 6; ++i) {
        world.createCollider({.halfExtents = {2, 1.5f, 7}, .isTrigger = true,
                              .position = {float(i) * 6.0f - 15.0f, 1.5f, -60}});
    }
    std::vector<std::unique_ptr<vehicle::VehicleRig>> rigs;
    rigs.push_back(std::make_unique<vehicle::VehicleRig>(
        world, vehicle::VehicleDef::bus(), vehicle::Pose{{-40, 0.05f, 0}, {1, 0, 0, 0}}));
    rigs.push_back(std::make_unique<vehicle::VehicleRig>(
        world, vehicle::VehicleDef::car(), vehicle::Pose{{0, 0.05f, 0}, {1, 0, 0, 0}}));
    rigs.push_back(std::make_unique<vehicle::VehicleRig>(
        world, vehicle::VehicleDef::car(), vehicle::Pose{{40, 0.05f, 0}, {1, 0, 0, 0}}));
    rigs.back()->attachTrailer(vehicle::TrailerDef::camper());
    for (auto& rig : rigs) {
        for (float z : {-1.0f, 1.0f}) {
            world.createCollider({.halfExtents = {1, 1, 0.5f}, .isTrigger = true,
                                  .body = rig->body(),
                                  .position = {0, 1, z * rig->def().chassisHalfExtents.z}});
        }
        rig->setControls({.steer = 0.5f, .throttle = 0.4f});
    }
    for (auto _ : state) {
        for (auto& rig : rigs) rig->update(kDt);
        world.step(kDt);
        benchmark::DoNotOptimize(world.events().size());
    }
}
BENCHMARK(BM_ThreeVehiclesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
