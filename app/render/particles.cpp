// CPU particle simulation: emitters with budgets scaled by quality, world-space particles.
#include <algorithm>
#include <cmath>

#include "app/render/particles_impl.h"

namespace sky::gfx {

// Simulates particles on the CPU for emitters kept in reusable slots and reached through
// index-and-generation handles. Creation, bursts and the timed emission in update all go through
// spawn, which draws on one shared random stream and holds an emitter to its scaled budget. An
// update moves and expires the old particles before it adds new ones, so the places they free
// count as room, and then retires stopped emitters that have run empty.
float ParticleSystem::Impl::random01() {
    // xorshift32: cheap, and deterministic so screenshots repeat.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

EmitterState* ParticleSystem::Impl::find(EmitterHandle h) {
    // Slots start at generation 1, so a handle with generation 0 never names an emitter. The
    // generation test below turns away old handles whose slot now belongs to a newer emitter.
    if (h.generation == 0 || h.index >= emitters.size()) return nullptr;
    EmitterState& e = emitters[h.index];
    return e.alive && e.generation == h.generation ? &e : nullptr;
}

const EmitterState* ParticleSystem::Impl::find(EmitterHandle h) const {
    return const_cast<Impl*>(this)->find(h);
}

int ParticleSystem::Impl::budget(const EmitterState& e) const {
    // One particle is allowed even at scale 0. A limit of 1500 at scale 0.25 gives 375.
    return std::max(1, static_cast<int>(std::lround(e.desc.maxParticles * budgetScale)));
}

void ParticleSystem::Impl::spawn(EmitterState& e, int count, const glm::vec3& origin) {
    // Room goes negative when the budget has dropped below the particles already alive; count then
    // turns negative too and the loop adds nothing.
    const int room = budget(e) - static_cast<int>(e.particles.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        auto signedRandom = [this] { return random01() * 2.0f - 1.0f; };
        Particle p;
        p.position = origin + e.desc.spawnExtent * glm::vec3(signedRandom(), signedRandom(),
                                                             signedRandom());
        glm::vec3 jitter(signedRandom(), signedRandom(), signedRandom());
        if (glm::dot(jitter, jitter) > 1e-6f) jitter = glm::normalize(jitter);
        p.velocity = e.desc.velocity + e.velocity + jitter * e.desc.speedJitter * random01();
        p.life = e.desc.lifeMin + (e.desc.lifeMax - e.desc.lifeMin) * random01();
        p.life = std::max(p.life, 0.01f);
        e.particles.push_back(p);
    }
}

ParticleSystem::ParticleSystem() : impl_(std::make_unique<Impl>()) {}
ParticleSystem::~ParticleSystem() = default;

EmitterHandle ParticleSystem::createEmitter(const EmitterDesc& desc, const glm::vec3& position) {
    std::uint32_t index = 0;
    while (index < impl_->emitters.size() && impl_->emitters[index].alive) ++index;
    if (index == impl_->emitters.size()) impl_->emitters.emplace_back();
    EmitterState& e = impl_->emitters[index];
    // The slot's generation must survive the reset below: back at 1, it could match handles given
    // out for an earlier emitter here.
    const std::uint32_t generation = e.generation;
    e = EmitterState{};
    e.generation = generation;
    e.alive = true;
    e.desc = desc;
    e.position = position;
    e.rate = desc.rate;
    e.particles.reserve(static_cast<std::size_t>(std::max(desc.maxParticles, 0)));
    // Bursts at a camera-following emitter start around the origin until the first update.
    impl_->spawn(e, desc.burst, position);
    return {index, generation};
}

EmitterHandle ParticleSystem::createEmitter(ParticlePreset preset, const glm::vec3& position) {
    return createEmitter(emitterPreset(preset), position);
}

bool ParticleSystem::isValid(EmitterHandle h) const { return impl_->find(h) != nullptr; }

void ParticleSystem::setPosition(EmitterHandle h, const glm::vec3& position) {
    if (EmitterState* e = impl_->find(h)) e->position = position;
}

void ParticleSystem::setVelocity(EmitterHandle h, const glm::vec3& velocity) {
    if (EmitterState* e = impl_->find(h)) e->velocity = velocity;
}

void ParticleSystem::setRate(EmitterHandle h, float perSecond) {
    if (EmitterState* e = impl_->find(h)) e->rate = std::max(perSecond, 0.0f);
}

void ParticleSystem::burst(EmitterHandle h, int count) {
    if (EmitterState* e = impl_->find(h)) impl_->spawn(*e, count, e->position);
}

void ParticleSystem::stop(EmitterHandle h) {
    if (EmitterState* e = impl_->find(h)) e->emitting = false;
}

void ParticleSystem::destroy(EmitterHandle h) {
    if (EmitterState* e = impl_->find(h)) {
        e->alive = false;
        e->particles.clear();
        // Makes outstanding handles stale while the slot stays in the vector, so the indices of
        // other emitters don't shift.
        ++e->generation;
    }
}

void ParticleSystem::clear() {
    for (std::uint32_t i = 0; i < impl_->emitters.size(); ++i) {
        destroy({i, impl_->emitters[i].generation});
    }
}

void ParticleSystem::setBudgetScale(float scale) { impl_->budgetScale = std::clamp(scale, 0.0f, 1.0f); }
float ParticleSystem::budgetScale() const { return impl_->budgetScale; }

void ParticleSystem::update(float dt, const glm::vec3& cameraPosition) {
    dt = std::max(dt, 0.0f);
    for (std::uint32_t i = 0; i < impl_->emitters.size(); ++i) {
        EmitterState& e = impl_->emitters[i];
        if (!e.alive) continue;
        for (Particle& p : e.particles) {
            p.age += dt;
            p.velocity += e.desc.gravity * dt;
            // Dividing slows the velocity without reversing it for drag of zero or more: drag 2.2
            // with dt 0.5 divides by 2.1, where multiplying by 1 - 1.1 would flip the direction.
            p.velocity /= 1.0f + e.desc.drag * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.life; });
        if (e.emitting && e.rate > 0.0f) {
            // Carries fractions of a particle between updates. A rate of 20 at scale 1 and dt
            // 0.03125 adds 0.625, so the first update spawns none and the second reaches 1.25,
            // spawns one and keeps 0.25. Particles refused for lack of room are not made up later.
            e.accumulator += e.rate * impl_->budgetScale * dt;
            const int count = static_cast<int>(e.accumulator);
            e.accumulator -= static_cast<float>(count);
            const glm::vec3 origin = e.desc.followCamera ? cameraPosition + e.position
                                                         : e.position;
            impl_->spawn(e, count, origin);
        }
        // The loop may call destroy because it leaves the vector's size alone. An emitter still
        // marked as emitting stays, even with rate 0 and no particles.
        if (!e.emitting && e.particles.empty()) destroy({i, e.generation});
    }
}

std::size_t ParticleSystem::emitterCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->emitters.begin(), impl_->emitters.end(),
                                                  [](const EmitterState& e) { return e.alive; }));
}

std::size_t ParticleSystem::liveParticles() const {
    std::size_t n = 0;
    for (const EmitterState& e : impl_->emitters) n += e.alive ? e.particles.size() : 0;
    return n;
}

std::size_t ParticleSystem::liveParticles(EmitterHandle h) const {
    const EmitterState* e = impl_->find(h);
    return e ? e->particles.size() : 0;
}

}  // namespace sky::gfx
