/*
 * Drives the particle system by hand, without a renderer: tests create emitters, step time with
 * update and count the live particles. They cover the particle budget, how an emitter ends after
 * stop or destroy, and spawning relative to the camera position passed to update.
 */
#include <gtest/gtest.h>

#include "app/render/particles_impl.h"
#include "app/render/render.h"

namespace sky::gfx {
namespace {

EmitterDesc burstOnly(int count, float life) {
    EmitterDesc d;
    d.rate = 0;
    d.burst = count;
    d.maxParticles = 100;
    // Equal limits give every particle the same life, so a whole burst dies together.
    d.lifeMin = d.lifeMax = life;
    return d;
}

TEST(RenderParticles, BudgetScalesWithQualityAndParticlesDie) {
    ParticleSystem ps;
    ps.setBudgetScale(qualityForLevel(1).particleScale);  // 40 %
    // The burst of 500 is cut to the 100 maximum scaled by 0.4, giving 40, and is there before any
    // update.
    const EmitterHandle e = ps.createEmitter(burstOnly(500, 1.0f), {0, 0, 0});
    EXPECT_EQ(ps.liveParticles(e), 40u);
    ps.update(0.5f, {});
    EXPECT_EQ(ps.liveParticles(e), 40u);
    ps.update(0.6f, {});
    EXPECT_EQ(ps.liveParticles(e), 0u);
    EXPECT_TRUE(ps.isValid(e));  // still emitting (rate 0) until stopped
}

TEST(RenderParticles, ContinuousRateAndStopLetsTheEmitterFinish) {
    ParticleSystem ps;
    EmitterDesc d = burstOnly(0, 2.0f);
    d.rate = 10.0f;
    const EmitterHandle e = ps.createEmitter(d, {0, 0, 0});
    // One second passes, less than the 2 s life, so none has died when they are counted.
    for (int i = 0; i < 10; ++i) ps.update(0.1f, {});
    EXPECT_EQ(ps.liveParticles(e), 10u);  // 10 per second for one second
    ps.stop(e);
    ps.update(1.0f, {});
    EXPECT_TRUE(ps.isValid(e));   // its particles are still flying
    ps.update(1.5f, {});
    EXPECT_FALSE(ps.isValid(e));  // gone once the last one died
    EXPECT_EQ(ps.emitterCount(), 0u);
}

TEST(RenderParticles, DestroyedHandlesStayInvalidWhenTheSlotIsReused) {
    ParticleSystem ps;
    const EmitterHandle a = ps.createEmitter(ParticlePreset::Explosion, {0, 0, 0});
    EXPECT_GT(ps.liveParticles(a), 0u);
    ps.destroy(a);
    const EmitterHandle b = ps.createEmitter(ParticlePreset::Rain, {0, 0, 0});
    // Without a shared slot, the stale handle checks below would prove nothing.
    EXPECT_EQ(a.index, b.index);
    EXPECT_FALSE(ps.isValid(a));
    ps.burst(a, 10);  // acting on a stale handle changes nothing
    EXPECT_EQ(ps.liveParticles(b), 0u);
    EXPECT_EQ(ps.liveParticles(), 0u);
}

TEST(RenderParticles, CameraFollowingEmittersSpawnAroundTheCamera) {
    ParticleSystem ps;
    EmitterDesc d = emitterPreset(ParticlePreset::Rain);
    // With no spread or motion, each particle stays exactly at camera plus offset: (100, 0, 50) +
    // (0, 5, 0).
    d.spawnExtent = glm::vec3(0.0f);
    d.speedJitter = 0.0f;
    d.velocity = glm::vec3(0.0f);
    const EmitterHandle e = ps.createEmitter(d, {0, 5, 0});
    ps.update(0.1f, {100, 0, 50});
    const EmitterState& state = ps.impl().emitters[e.index];
    ASSERT_FALSE(state.particles.empty());
    for (const Particle& p : state.particles) {
        EXPECT_EQ(p.position, glm::vec3(100, 5, 50));  // offset from the camera, not the origin
    }
}

}  // namespace
}  // namespace sky::gfx
