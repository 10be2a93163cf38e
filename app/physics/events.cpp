// Trigger and contact events. Touching is decided from the contact distances in the pair's
// manifolds (a pair whose boxes merely overlap has points at positive distance), with a small
// hysteresis so that a resting contact does not flicker.
#include <algorithm>

#include "app/physics/internal.h"

namespace sky::phys {

namespace {

constexpr float kEnterDistance = 0.0f;   // a new pair touches at distance <= 0
constexpr float kHoldDistance = 0.01f;   // a touching pair lets go beyond 1 cm

std::uint64_t pairKey(std::uint32_t x, std::uint32_t y) {
    return x < y ? (std::uint64_t(x) << 32) | y : (std::uint64_t(y) << 32) | x;
}

}  // namespace

std::uint32_t World::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() >= 0) return static_cast<std::uint32_t>(o->getUserIndex());
    if (o->getUserIndex2() < 0) return kNone;
    const BodyRec* b = bodies.at(static_cast<std::uint32_t>(o->getUserIndex2()));
    if (!b || childIndex < 0 || std::size_t(childIndex) >= b->children.size()) return kNone;
    return b->children[std::size_t(childIndex)];
}

void World::Impl::dropPairsOf(std::uint32_t ci) {
    auto gone = [ci](const PairRec& p) { return p.a == ci || p.b == ci; };
    for (const PairRec& p : pairs) {
        if (gone(p) && p.trigger) {
            pendingExits.push_back({EventType::TriggerExit, refOf(p.a), refOf(p.b)});
        }
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), gone), pairs.end());
}

// A trigger lets the other collider sink deep inside, and a persistent manifold keeps the
// point where it came in, at an ever larger penetration, until their boxes part. So trigger
// pairs start each step without points and report only what this step's narrow phase finds.
// Pairs where both sides sleep are skipped by the narrow phase and keep their points.
void World::Impl::forgetTriggerPoints() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (trigger && (o0->isActive() || o1->isActive())) man->clearManifold();
    }
}

void World::Impl::collectEvents() {
    // Which pairs can report, and in which order their colliders are named.
    auto classify = [this](std::uint32_t c0, std::uint32_t c1, PairRec& out) {
        const ColliderRec& x = *colliders.at(c0);
        const ColliderRec& y = *colliders.at(c1);
        out.key = pairKey(c0, c1);
        if (x.trigger || y.trigger) {
            if (x.body == kNone && y.body == kNone) return false;
            out.trigger = true;
            bool xFirst = x.trigger && (!y.trigger || c0 < c1);
            out.a = xFirst ? c0 : c1;
            out.b = xFirst ? c1 : c0;
            return true;
        }
        auto dynamic = [this](const ColliderRec& c) {
            return c.body != kNone && bodies.at(c.body)->type == BodyType::Dynamic;
        };
        bool dx = dynamic(x), dy = dynamic(y);
        if (!dx && !dy) return false;
        bool xFirst = dx && (!dy || c0 < c1);
        out.trigger = false;
        out.a = xFirst ? c0 : c1;
        out.b = xFirst ? c1 : c0;
        return true;
    };

    scratch.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < man->getNumContacts(); ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            if (pt.getDistance() > kHoldDistance) continue;
            std::uint32_t c0 = colliderOf(man->getBody0(), pt.m_index0);
            std::uint32_t c1 = colliderOf(man->getBody1(), pt.m_index1);
            if (c0 == kNone || c1 == kNone || c0 == c1) continue;
            PairCandidate cand;
            if (!classify(c0, c1, cand.pair)) continue;
            cand.distance = pt.getDistance();
            cand.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            cand.normal = cand.pair.a == c0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            scratch.push_back(cand);
        }
    }
    std::sort(scratch.begin(), scratch.end(), [](const PairCandidate& l, const PairCandidate& r) {
        return l.pair.key != r.pair.key ? l.pair.key < r.pair.key : l.distance < r.distance;
    });

    auto velocityAt = [this](std::uint32_t ci, const btVector3& point) {
        const ColliderRec& c = *colliders.at(ci);
        if (c.body == kNone) return btVector3(0, 0, 0);
        // The velocities from before this step's contacts were resolved: the approach speed.
        const BodyRec& b = *bodies.at(c.body);
        btVector3 arm = point - b.rb->getCenterOfMassPosition();
        return b.approachVelocity + b.approachSpin.cross(arm);
    };
    auto exit = [this](const PairRec& p) {
        if (p.trigger) events.push_back({EventType::TriggerExit, refOf(p.a), refOf(p.b)});
    };

    std::vector<PairRec>& next = nextPairs;  // kept between steps: no allocation per step
    next.clear();
    std::size_t old = 0;
    for (std::size_t i = 0; i < scratch.size();) {
        const PairCandidate& best = scratch[i];  // the deepest point of this pair
        while (i < scratch.size() && scratch[i].pair.key == best.pair.key) ++i;
        while (old < pairs.size() && pairs[old].key < best.pair.key) exit(pairs[old++]);
        const bool was = old < pairs.size() && pairs[old].key == best.pair.key;
        const PairRec pair = was ? pairs[old++] : best.pair;
        if (best.distance > (was ? kHoldDistance : kEnterDistance)) {
            if (was) exit(pair);
            continue;
        }
        next.push_back(pair);
        if (pair.trigger) {
            if (!was) events.push_back({EventType::TriggerEnter, refOf(pair.a), refOf(pair.b)});
            events.push_back({EventType::TriggerStay, refOf(pair.a), refOf(pair.b)});
        } else if (!was) {
            ContactEvent e{EventType::CollisionEnter, refOf(pair.a), refOf(pair.b)};
            e.point = toGlm(best.point);
            e.normal = toGlm(best.normal);
            e.relativeVelocity =
                toGlm(velocityAt(pair.a, best.point) - velocityAt(pair.b, best.point));
            events.push_back(e);
        }
    }
    while (old < pairs.size()) exit(pairs[old++]);
    pairs.swap(next);
}

}  // namespace sky::phys
