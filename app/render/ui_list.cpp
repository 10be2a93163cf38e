// Builders for interface draws; every draw picks up the clip rectangle in force.
#include <algorithm>

#include "app/render/ui_list.h"

namespace sky::gfx {

// A pushed clip overrides the one in draw; with the stack empty, draw keeps its own.
void UiList::add(const UiDraw& draw) {
    items_.push_back(draw);
    if (!clips_.empty()) items_.back().clip = clips_.back();
}

void UiList::roundedRect(const Rect& r, float radius, const glm::vec4& fill) {
    gradientRect(r, radius, fill, fill);
}

void UiList::gradientRect(const Rect& r, float radius, const glm::vec4& top,
                          const glm::vec4& bottom) {
    UiDraw d;
    d.kind = UiDraw::Kind::RoundedRect;
    d.rect = r;
    d.radius = radius;
    d.colour = top;
    d.colourBottom = bottom;
    add(d);
}

// A panel whose fill is fully transparent, so only the outline shows.
void UiList::outlineRect(const Rect& r, float radius, float width, const glm::vec4& colour) {
    panel(r, radius, glm::vec4(0.0f), glm::vec4(0.0f), width, colour);
}

void UiList::panel(const Rect& r, float radius, const glm::vec4& top, const glm::vec4& bottom,
                   float outlineWidth, const glm::vec4& outline) {
    UiDraw d;
    d.kind = UiDraw::Kind::RoundedRect;
    d.rect = r;
    d.radius = radius;
    d.colour = top;
    d.colourBottom = bottom;
    d.outlineWidth = outlineWidth;
    d.outlineColour = outline;
    add(d);
}

void UiList::image(const Rect& r, TextureHandle texture, const glm::vec4& tint, FillMode fill,
                   float amount, bool reverse) {
    UiDraw d;
    d.kind = UiDraw::Kind::Image;
    d.rect = r;
    d.texture = texture;
    // Equal top and bottom colours make the gradient flat.
    d.colour = d.colourBottom = tint;
    d.fill = fill;
    d.fillAmount = amount;
    d.fillReverse = reverse;
    add(d);
}

void UiList::icon(const Rect& r, Icon icon, const glm::vec4& colour) {
    UiDraw d;
    d.kind = UiDraw::Kind::Icon;
    d.rect = r;
    d.icon = icon;
    d.colour = d.colourBottom = colour;
    add(d);
}

void UiList::text(std::string_view text, float x, float y, float size, const glm::vec4& colour,
                  TextAlign align, FontFace font) {
    UiDraw d;
    d.kind = UiDraw::Kind::Text;
    // x and y are only an anchor; the zero size is why buildUiGeometry must not skip text by its
    // size.
    d.rect = {x, y, 0.0f, 0.0f};
    d.text = std::string(text);
    d.fontSize = size;
    d.colour = d.colourBottom = colour;
    d.align = align;
    d.font = font;
    add(d);
}

// Stores the intersection with the enclosing clip, so the top of the stack alone is enough for
// add(). An empty r is pushed as it is and lifts clipping until its popClip(), even inside another
// clip.
void UiList::pushClip(const Rect& r) {
    Rect clip = r;
    if (!clips_.empty() && clips_.back().w > 0.0f && clips_.back().h > 0.0f &&
        clip.w > 0.0f && clip.h > 0.0f) {
        // A nested clip can only narrow the one around it.
        const Rect& outer = clips_.back();
        const float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        const float x1 = std::min(clip.x + clip.w, outer.x + outer.w);
        const float y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        // Size 0 would mean no clipping, so clips that miss each other keep a sliver: 200 to 250
        // inside 0 to 100 gives x1 - x0 = -100, stored as width 0.001.
        clip = {x0, y0, std::max(x1 - x0, 0.001f), std::max(y1 - y0, 0.001f)};
    }
    clips_.push_back(clip);
}

// clear() does not touch the stack, so a pushClip() left without its popClip() still clips the
// draws added afterwards. An extra pop does nothing.
void UiList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace sky::gfx
