/*
 * Projects world points and interface elements into one shared frame, pixels from the screen's
 * centre, and reads the HUD's texts and numbers. seenAt and elementAt both take the centre from
 * screenHalf, so their results can be compared directly.
 */
#include "core/screen_view.h"

#include <cmath>
#include <cstdlib>

#include "app/render/components.h"
#include "app/ui/ui.h"

namespace sky::bot {

glm::vec2 screenHalf(World& world) {
    auto* ui = world.service<ui::UiSystem>();
    return ui ? glm::vec2(ui->screenSize()) * 0.5f : glm::vec2(640.f, 360.f);
}

std::optional<glm::vec2> seenAt(World& world, const glm::vec3& point) {
    Camera* camera = Camera::current(world);
    if (!camera) return std::nullopt;
    const Transform& view = camera->transform();
    glm::vec3 local = glm::inverse(view.rotation()) * (point - view.position());
    // A camera's +z is ahead of it, its +x to the right and its +y up, as on the screen.
    if (local.z <= 0.1f) return std::nullopt;
    const glm::vec2 half = screenHalf(world);
    // fieldOfView is in degrees and spans the picture's height. At 90 tanHalf is 1, so with half.y
    // 360 a point 10 ahead and 5 up lands at y 180.
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.f);
    const float aspect = half.x / std::max(1.f, half.y);
    return glm::vec2(local.x / (local.z * tanHalf * aspect) * half.x, local.y / (local.z * tanHalf) * half.y);
}

std::optional<glm::vec2> elementAt(World& world, SceneObject* element) {
    auto* ui = world.service<ui::UiSystem>();
    if (!ui || !element || !element->activeInHierarchy()) return std::nullopt;
    ui::UiRect r = ui->screenRect(*element);
    if (r.empty()) return std::nullopt;
    const glm::vec2 half = screenHalf(world);
    const glm::vec2 c = r.centre();
    // Interface rectangles measure y downward from the top, so y flips: in a 1280 by 720 window a
    // centre at (640, 100) becomes (0, 260).
    return glm::vec2(c.x - half.x, half.y - c.y);
}

std::string textShown(SceneObject* element) {
    if (!element || !element->activeInHierarchy()) return {};
    auto* text = element->component<ui::Text>();
    if (!text && element->childCount()) text = element->child(0).component<ui::Text>();
    return text ? text->text : std::string();
}

std::optional<float> numberIn(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A minus counts only directly before a digit: "-5 m" reads -5, "- 5" reads 5.
        bool sign = c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isdigit(static_cast<unsigned char>(c)) || sign) {
            return std::strtof(text.c_str() + i, nullptr);
        }
    }
    return std::nullopt;
}

}  // namespace sky::bot
