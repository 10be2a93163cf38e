// The draw list: each laid-out node draws its Image, then its Text, then its children; masks
// wrap their children in a clip.
#include <algorithm>
#include <cmath>

#include "app/engine/scene_object.h"
#include "app/engine/world.h"
#include "app/ui/image.h"
#include "app/ui/rect_mask.h"
#include "app/ui/selectable.h"
#include "app/ui/text.h"
#include "app/ui/text_layout.h"
#include "app/ui/text_measure.h"
#include "app/ui/ui_system.h"

namespace sky::ui {

static glm::vec4 withAlpha(glm::vec4 c, float alpha) {
    c.a *= alpha;
    return c;
}

// Horizontal and vertical fills of a plain panel are the panel cut short.
static UiRect cutRect(UiRect r, FillMethod m, float amount, bool reverse) {
    // The unreversed cut keeps the left edge: x 100, width 200 and amount 0.25 give x 100, width
    // 50. Reversed, x becomes 100 + 200 - 50 = 250, which keeps the right edge.
    if (m == FillMethod::Horizontal) {
        float w = r.w * amount;
        return {reverse ? r.x + r.w - w : r.x, r.y, w, r.h};
    }
    float h = r.h * amount;
    // y grows downwards, so the unreversed fill has to move its top to keep the bottom edge still:
    // y 10, height 100 and amount 0.3 give y 80, height 30.
    return {r.x, reverse ? r.y : r.y + r.h - h, r.w, h};
}

// Adds at most one command: a RoundedRect for plain panels, a Picture for the rest. Sizes in
// canvas units are multiplied by pixelsPerUnit here, because draw commands are in pixels.
static void emitImage(const Image& img, const UiRect& rect, glm::vec4 tint, float alpha,
                      float pixelsPerUnit, float rotation, std::vector<UiDrawCmd>& out) {
    UiDrawCmd c;
    c.rect = rect;
    c.colour = withAlpha(img.color.vec() * tint, alpha);
    if (c.colour.a <= 0)
        return;
    float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    // fillAmount counts only when a fill method is set; with None, an amount of 0 still draws the
    // whole image.
    if (img.fillMethod != FillMethod::None && amount <= 0)
        return;
    const std::string& name = img.spriteName();
    // "rounded" means a plain panel only as a procedural sprite; if an asset is set, its path is
    // drawn as a picture whatever it is called.
    bool plain = name.empty() || (img.picture.empty() && name == "rounded");
    bool plainFill =
        img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical;
    // A radial sweep cannot be expressed by shortening a rectangle, so a plain panel with
    // Radial360 goes to the Picture branch and is drawn as the "rounded" picture.
    if (plain && (img.fillMethod == FillMethod::None || plainFill)) {
        c.kind = UiDrawCmd::Kind::RoundedRect;
        if (plainFill)
            c.rect = cutRect(rect, img.fillMethod, amount, img.fillReverse);
        c.radius = img.cornerRadius * pixelsPerUnit;
        c.gradient = img.gradient;
        // Without a gradient both ends get the same colour, so colourBottom is valid either way.
        c.colourBottom =
            img.gradient ? withAlpha(img.gradientBottom.vec() * tint, alpha) : c.colour;
        c.outlineWidth = img.outlineWidth * pixelsPerUnit;
        // The outline fades with alpha but does not take the widget's tint.
        c.outlineColour = withAlpha(img.outlineColor.vec(), alpha);
    } else {
        c.kind = UiDrawCmd::Kind::Picture;
        c.picture = plain ? "rounded" : name;
        c.pictureIsAsset = !img.picture.empty();
        c.fill = img.fillMethod;
        c.fillAmount = amount;
        c.fillReverse = img.fillReverse;
        c.rotation = rotation;
        c.radius = img.cornerRadius * pixelsPerUnit;
    }
    out.push_back(std::move(c));
}

static void emitText(const Text& t, const UiRect& rect, float alpha, float pixelsPerUnit,
                     std::vector<UiDrawCmd>& out) {
    glm::vec4 colour = withAlpha(t.color.vec(), alpha);
    if (colour.a <= 0 || t.text.empty())
        return;
    TextFit fit;
    // Font sizes are scaled to pixels before layout, so that they share a unit with the
    // rectangle's width and height.
    fit.pixelSize = t.fontSize * pixelsPerUnit;
    fit.minPixelSize = t.minFontSize * pixelsPerUnit;
    fit.bestFit = t.bestFit;
    fit.wrap = t.wrap;
    fit.bold = t.bold;
    fit.width = rect.w;
    fit.height = rect.h;
    TextLayout lay = layoutText(t.text, fit);
    // The alignment value is read as row * 3 + column, so its enum must keep that order: 5 gives
    // column 2 (right) and row 1 (middle).
    int a = static_cast<int>(t.alignment);
    HAlign h = static_cast<HAlign>(a % 3);
    int row = a / 3;  // 0 upper, 1 middle, 2 lower
    // Uses the size the layout returned, not the requested one, so spacing matches the size the
    // lines are drawn at.
    float lineH = lay.pixelSize * kLineHeight;
    float block = lineH * static_cast<float>(lay.lines.size());
    // For a box at y 100 of height 60 and two lines of 20, the block is 40 high and starts at 100,
    // 110 or 120. A block taller than its box spills over both ends when middle-aligned, and over
    // the top when lower-aligned.
    float top = row == 0   ? rect.y
                : row == 1 ? rect.y + (rect.h - block) * 0.5f
                           : rect.y + rect.h - block;
    for (std::size_t i = 0; i < lay.lines.size(); ++i) {
        UiDrawCmd c;
        c.kind = UiDrawCmd::Kind::Text;
        c.rect = {rect.x, top + lineH * static_cast<float>(i), rect.w, lineH};
        c.colour = colour;
        c.text = lay.lines[i];
        c.fontSize = lay.pixelSize;
        c.hAlign = h;
        c.bold = t.bold;
        out.push_back(std::move(c));
    }
}

void UiSystem::emitNode(const Node& n, std::vector<UiDrawCmd>& out) const {
    const SceneObject& o = *n.object;
    if (n.alpha <= 0 || n.rect.empty())
        return;
    if (n.clipped && n.clip.intersect(n.rect).empty())
        return;  // wholly clipped away
    // Corners, outlines and text need one scale, so the smaller axis is taken. The absolute value
    // keeps sizes positive on a mirrored node: scale (-2, 1.5) gives 1.5.
    float ppu = std::min(std::abs(n.space.scale.x), std::abs(n.space.scale.y));
    if (auto* img = o.component<Image>(); img && img->enabled()) {
        glm::vec4 tint(1.0f);
        // Only the image takes the tint of a Selectable on the same object; the text below keeps
        // its own colour.
        if (auto* s = o.component<Selectable>())
            tint = s->tint();
        emitImage(*img, n.rect, tint, n.alpha, ppu, n.rotation, out);
    }
    if (auto* t = o.component<Text>(); t && t->enabled())
        emitText(*t, n.rect, n.alpha, ppu, out);
}

static UiDrawCmd popClip() {
    UiDrawCmd c;
    c.kind = UiDrawCmd::Kind::PopClip;
    return c;
}

void UiSystem::buildDrawList(World& world, std::vector<UiDrawCmd>& out, int screenWidth,
                             int screenHeight) {
    // The overload below takes no world, so the pointer is stored first; it stays set after this
    // call.
    world_ = &world;
    buildDrawList(out, screenWidth, screenHeight);
}

// Appends to out without clearing it. The walk relies on nodes_ listing parents before their
// children, with each node's end being the index just past its subtree, so a stack of end indices
// is enough to pair every PushClip with a PopClip.
void UiSystem::buildDrawList(std::vector<UiDrawCmd>& out, int screenWidth, int screenHeight) {
    setScreenSize(screenWidth, screenHeight);
    layout();
    std::vector<std::size_t> clipEnds;  // node index at which each open clip closes
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // Several clips can close at one node: masks at 2 and 3 that both end at 5 are both popped
        // before node 5 is drawn.
        while (!clipEnds.empty() && i >= clipEnds.back()) {
            out.push_back(popClip());
            clipEnds.pop_back();
        }
        const Node& n = nodes_[i];
        // The node is drawn before its own clip opens, so a mask's image and text are not cut by
        // that mask.
        emitNode(n, out);
        auto* mask = n.object->component<RectMask>();
        // A mask without children has end equal to i + 1 and needs no clip.
        if (mask && mask->enabled() && n.end > i + 1) {
            UiDrawCmd c;
            c.kind = UiDrawCmd::Kind::PushClip;
            c.rect = n.clipped ? n.clip.intersect(n.rect) : n.rect;
            out.push_back(c);
            clipEnds.push_back(n.end);
        }
    }
    // Subtrees that reach the end of nodes_ have no later node to close them in the loop, so their
    // clips are popped here.
    for (std::size_t k = 0; k < clipEnds.size(); ++k)
        out.push_back(popClip());
}

}  // namespace sky::ui
