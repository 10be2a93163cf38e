// Animation controllers: named bool and integer parameters that drive simple procedural
// motions of child objects (a door that swings open while "IsOpenDoor" is true, wheels of
// landing gear that fold away, a walker's bob while "isWalking", a fall on "isDeath").
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

/// One motion: while the parameter holds (bool true, or int equal to `value`), the target
/// moves towards the "on" pose, otherwise back to its "off" pose, at `speed` per second
/// (fraction of the way). `loop` makes it an oscillation (bob, swing) while on.
struct AnimatorMotion {
    std::string parameter;
    int value = 1;
    Ref<SceneObject> target;   ///< defaults to the animator's own object
    glm::vec3 offPosition{0.f}, onPosition{0.f};
    glm::vec3 offRotation{0.f}, onRotation{0.f};  ///< Euler degrees
    glm::vec3 offScale{1.f}, onScale{1.f};
    float speed = 2.f;
    bool loop = false;
    bool usePosition = false, useRotation = true, useScale = false;

    static void describe(data::RecordBuilder<AnimatorMotion>& b);
};

class Animator : public Component {
    SKY_COMPONENT(Animator)
public:
    std::vector<AnimatorMotion> motions;

    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int v) { ints_[name] = v; }
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name) { bools_[name] = true; }

    void onUpdate() override;

private:
    bool holds(const AnimatorMotion& m) const;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::vector<float> phase_;
};

/// Registers this library's component types with the scene-data registry.
void registerAnimationComponents(data::Registry& registry);

}  // namespace sky
