/*
 * Audits one frame of the interface for layout faults. auditScreen() lays the canvases out, then a
 * Walker goes through them in sorting order and flattens what a player can see into a list of
 * Elements with screen rectangles, noting texts that overflow their box on the way. The minimap
 * and the adverts join the end of that list, since they are drawn over the canvases. hideCovered()
 * has to run before checkPairs() and checkRepeats(), because both skip what it marks as hidden.
 * Overflow faults are recorded before hiding is known, so those of hidden texts are dropped at the
 * end.
 */
#include "tests/layout/screen_audit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"
#include "app/packages/minimap/minimap.h"
#include "app/render/ui_list.h"
#include "app/ui/text_layout.h"
#include "app/ui/ui.h"

namespace sky::test {
namespace {

using ui::UiRect;

struct Element {
    enum class Kind { Control, Label, Picture, Panel, Overlay, Advert };
    Kind kind = Kind::Control;
    const SceneObject* object = nullptr;  // none for adverts
    UiRect rect;
    std::size_t order = 0;  // painter's order
    int canvasOrder = 0;    // sorting order of the root canvas (overlays: above every canvas)
    const SceneObject* canvas = nullptr;
    std::string text;       // labels
    std::string name;
    bool hidden = false;    // wholly under an opaque panel painted later
    bool opaque = false;    // controls: their face hides what lies beneath
};

// Climbs from the object to its root and puts each name in front, giving "/Canvas/Panel/Button".
// Null gives an empty path, so adverts, which have no object, get their name in auditScreen().
std::string pathOf(const SceneObject* o) {
    std::string p;
    for (; o; o = o->parent()) p = "/" + o->name() + p;
    return p;
}

// Strict: an object is not its own ancestor. Null on either side gives false, so an advert is
// nobody's parent or child.
bool isAncestor(const SceneObject* a, const SceneObject* b) {
    if (!a || !b) return false;
    for (const SceneObject* p = b->parent(); p; p = p->parent()) {
        if (p == a) return true;
    }
    return false;
}

// A button and its own caption are meant to overlap, so a pair on one line of descent is no
// collision; siblings are not related. Two adverts both have a null object and therefore count as
// related, which keeps them from being compared.
bool related(const Element& a, const Element& b) {
    return a.object == b.object || isAncestor(a.object, b.object) || isAncestor(b.object, a.object);
}

// Overlap of more than two pixels each way: anti-aliased edges that touch are no collision.
bool overlaps(const UiRect& a, const UiRect& b) {
    UiRect i = a.intersect(b);
    return i.w > 2 && i.h > 2;
}

// The slack forgives rounding: with an outer span of 0 to 100, an inner span of -1 to 101 still
// counts as contained.
bool contains(const UiRect& outer, const UiRect& inner, float slack = 1.0f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// An empty `a` is skipped, or the default rectangle at the origin would stretch the first line's
// ink to the screen corner. `b` is not tested, so the caller passes only lines that have a width.
UiRect unite(const UiRect& a, const UiRect& b) {
    if (a.empty()) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string px(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

std::string describe(const Element& e) {
    std::string s = e.name;
    if (e.kind == Element::Kind::Label) s += " (\"" + e.text + "\")";
    return s;
}

// Collects the elements of all canvases in one run. The counters and the current canvas are shared
// by the whole walk, while State is passed by value, so what one branch changes does not leak into
// its siblings.
struct Walker {
    glm::ivec2 screen;
    std::vector<Element> elements;
    std::vector<std::string> faults;
    // Runs on from canvas to canvas, so everything on a later canvas ranks as painted above
    // everything on an earlier one.
    std::size_t order = 0;
    int canvasOrder = 0;
    const SceneObject* canvas = nullptr;

    // What an object inherits from its parents. An object without a RectTransform keeps its
    // parent's rectangle.
    struct State {
        float alpha = 1;
        bool clipped = false;
        UiRect clip;
        glm::vec2 scale{1};
        UiRect rect;
    };

    // Stamps the walker's current canvas and the object's path on the element, overwriting what
    // the caller set there; the minimap therefore corrects its canvas after the call.
    void add(Element e) {
        e.canvasOrder = canvasOrder;
        e.canvas = canvas;
        e.name = pathOf(e.object);
        elements.push_back(std::move(e));
    }

    // The text's ink, line by line as the draw list lays it out; also checks that it fits.
    void label(const SceneObject& o, const ui::Text& t, const State& s, std::size_t at) {
        // The smaller axis decides the text size, and the sign is dropped so that a mirrored
        // object still gets a positive one: scale (2, -1.5) with font size 20 gives 30 px.
        float ppu = std::min(std::abs(s.scale.x), std::abs(s.scale.y));
        ui::TextFit fit;
        fit.pixelSize = t.fontSize * ppu;
        fit.minPixelSize = t.minFontSize * ppu;
        fit.bestFit = t.bestFit;
        fit.wrap = t.wrap;
        fit.bold = t.bold;
        fit.width = s.rect.w;
        fit.height = s.rect.h;
        ui::TextLayout lay = ui::layoutText(t.text, fit);
        // The alignment values run row by row through a 3 x 3 grid: 5 gives column 2 and row 1,
        // which is right-aligned and vertically centred.
        int a = static_cast<int>(t.alignment);
        int column = a % 3, row = a / 3;
        float lineH = lay.pixelSize * ui::kLineHeight;
        float block = lineH * static_cast<float>(lay.lines.size());
        // With a box 100 px high at y = 10 and a block of 60 px, the top is 10, 30 or 50 for the
        // three rows. A block taller than a centred box sticks out equally above and below.
        float top = row == 0 ? s.rect.y : row == 1 ? s.rect.y + (s.rect.h - block) * 0.5f : s.rect.y + s.rect.h - block;
        UiRect ink;
        float widest = 0;
        for (std::size_t i = 0; i < lay.lines.size(); ++i) {
            float w = ui::measureText(lay.lines[i], lay.pixelSize, t.bold);
            widest = std::max(widest, w);
            float x = column == 0 ? s.rect.x : column == 1 ? s.rect.x + (s.rect.w - w) * 0.5f : s.rect.x + s.rect.w - w;
            // The renderer centres the font's line (1.16 em in the shipped fonts) in the line
            // box; capitals and digits then reach from 0.2 em to about 0.95 em below its top,
            // descenders a little further.
            float y = top + lineH * static_cast<float>(i) + 0.2f * lay.pixelSize;
            if (w > 0) ink = unite(ink, {x, y, w, 0.8f * lay.pixelSize});
        }
        Element e;
        e.kind = Element::Kind::Label;
        e.object = &o;
        e.order = at;
        e.text = t.text;
        // Only the visible part of the ink can collide with something, but the overflow test below
        // uses the unclipped size, so scrolling a text half out of a mask does not make it a
        // fault.
        e.rect = s.clipped ? ink.intersect(s.clip) : ink;
        // The last line counts one em and not a whole line height, because the spacing beneath it
        // holds no ink.
        float height = lineH * static_cast<float>(lay.lines.size() - 1) + lay.pixelSize;
        if (widest > s.rect.w + 1 || height > s.rect.h + 1) {
            faults.push_back("text " + pathOf(&o) + " (\"" + t.text + "\") overflows its box: " + px(widest) + " x " +
                             px(height) + " px of ink in " + px(s.rect.w) + " x " + px(s.rect.h));
        }
        if (!e.rect.empty()) add(std::move(e));
    }

    // Records the object before its children, which is the order they are painted in. Rectangles
    // come from lastScreenRect(), so the layout must have been done before the walk starts.
    void visit(SceneObject& o, State s, bool isCanvas) {
        // The root canvas arrives with its scale and rectangle already set by auditScreen();
        // applying its own transform would count the scale twice.
        if (!isCanvas) {
            glm::vec3 ls = o.transform().localScale();
            s.scale *= glm::vec2(ls.x, ls.y);
            if (auto* rt = o.component<ui::RectTransform>()) s.rect = rt->lastScreenRect();
        }
        if (auto* g = o.component<ui::CanvasGroup>(); g && g->enabled()) s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        // Taken even if the object turns out not to be shown. An object's image and its text share
        // this number, so neither lies beneath the other.
        std::size_t at = order++;
        // An object that is not shown adds nothing, but its children are still visited, since they
        // have rectangles of their own and may lie outside the parent's.
        bool shown = s.alpha > 0.02f && !s.rect.empty() && !(s.clipped && s.clip.intersect(s.rect).empty());
        if (shown) {
            UiRect r = s.clipped ? s.rect.intersect(s.clip) : s.rect;
            auto* img = o.component<ui::Image>();
            bool imageShown = img && img->enabled() && img->color.a * s.alpha > 0.02f;
            // A widget is recorded as a control even if it also has an image, so a button's face
            // is not listed a second time as a panel or picture.
            if (auto* w = o.component<ui::Selectable>(); w && w->enabled()) {
                Element e;
                e.kind = Element::Kind::Control;
                e.opaque = imageShown && img->color.a * s.alpha >= 0.5f;
                e.object = &o;
                e.rect = r;
                e.order = at;
                add(std::move(e));
            } else if (imageShown) {
                const std::string& pic = img->spriteName();
                bool plain = pic.empty() || pic == "rounded";
                Element e;
                e.object = &o;
                e.rect = r;
                e.order = at;
                // A plain image counts as a panel only if it takes pointers and is at least half
                // opaque after the group alpha: 0.8 in a group of 0.5 gives 0.4 and is left out
                // altogether.
                if (plain && img->raycastTarget && img->color.a * s.alpha >= 0.5f) {
                    e.kind = Element::Kind::Panel;
                    add(std::move(e));
                } else if (!plain) {
                    e.kind = Element::Kind::Picture;
                    add(std::move(e));
                }
            }
            if (auto* t = o.component<ui::Text>(); t && t->enabled() && !t->text.empty() && t->color.a * s.alpha > 0.05f)
                label(o, *t, s, at);
        }
        // The mask clips the children and not the object that carries it. Nested masks intersect,
        // so an inner one cannot widen the outer.
        State inherited = s;
        if (auto* m = o.component<ui::RectMask>(); m && m->enabled()) {
            inherited.clip = s.clipped ? s.clip.intersect(s.rect) : s.rect;
            inherited.clipped = true;
        }
        for (SceneObject* child : o.children()) {
            if (child->activeInHierarchy()) visit(*child, inherited, false);
        }
    }
};

// A nested canvas is reached by the walk from its root; starting a second walk there would list
// its elements twice.
bool hasCanvasAbove(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (p->component<ui::Canvas>()) return true;
    }
    return false;
}

// The same text less than 12 px away both ways is taken as a text and its drop shadow, not as a
// collision or a repeat.
bool shadowPair(const Element& a, const Element& b) {
    return a.kind == Element::Kind::Label && b.kind == Element::Kind::Label && a.text == b.text &&
           std::abs(a.rect.x - b.rect.x) < 12 && std::abs(a.rect.y - b.rect.y) < 12;
}

bool checked(Element::Kind k) {
    return k == Element::Kind::Control || k == Element::Kind::Label || k == Element::Kind::Overlay;
}

// Takes every unordered pair once, since j starts after i. The first rule that fits a pair settles
// it, so the advert rule comes before the general one. A panel over a control or text is not
// reported here but in hideCovered().
void checkPairs(const std::vector<Element>& es, std::vector<std::string>& faults) {
    using K = Element::Kind;
    for (std::size_t i = 0; i < es.size(); ++i) {
        const Element& a = es[i];
        if (a.hidden) continue;
        for (std::size_t j = i + 1; j < es.size(); ++j) {
            const Element& b = es[j];
            if (b.hidden || related(a, b) || !overlaps(a.rect, b.rect)) continue;
            if (a.kind == K::Advert || b.kind == K::Advert) {
                const Element& other = a.kind == K::Advert ? b : a;
                if (other.kind == K::Control || other.kind == K::Label)
                    faults.push_back("an advert covers " + describe(other));
                continue;
            }
            if (checked(a.kind) && checked(b.kind)) {
                if (!shadowPair(a, b)) faults.push_back(describe(a) + " overlaps " + describe(b));
                continue;
            }
            // An icon beside a text must not cut into it; a picture much larger than the text
            // is its background (rays behind a title) and may lie under it or frame it.
            if ((a.kind == K::Picture && b.kind == K::Label) || (a.kind == K::Label && b.kind == K::Picture)) {
                const Element& pic = a.kind == K::Picture ? a : b;
                const Element& text = a.kind == K::Picture ? b : a;
                // Compares areas: for a text of 100 x 20 px the limit is 8000, so a 100 x 100
                // picture is background, while an 80 x 80 one is an icon and must either stay
                // clear of the text or hold all of it.
                bool background = pic.rect.w * pic.rect.h > 4 * text.rect.w * text.rect.h;
                if (!background && !contains(pic.rect, text.rect))
                    faults.push_back(describe(pic) + " cuts into " + describe(text));
                continue;
            }
            // The minimap is drawn after the interface: over a dialog of a higher canvas it
            // shows through it.
            if ((a.kind == K::Overlay && b.kind == K::Panel) || (a.kind == K::Panel && b.kind == K::Overlay)) {
                const Element& overlay = a.kind == K::Overlay ? a : b;
                const Element& panel = a.kind == K::Overlay ? b : a;
                if (panel.canvasOrder > overlay.canvasOrder || panel.canvas != overlay.canvas)
                    faults.push_back(describe(overlay) + " is drawn over the dialog " + describe(panel));
            }
        }
    }
}

// Whatever an opaque panel or control painted later covers wholly is hidden (a dialog's
// backdrop hides the screen beneath it, a button's face the locked look under it); a control
// or text a panel covers only in part is cut off by it.
bool covers(const Element& e) {
    return (e.kind == Element::Kind::Panel || (e.kind == Element::Kind::Control && e.opaque)) && !e.hidden;
}

// Works in two passes. The first settles what is hidden; the second reports controls and texts
// that a visible panel cuts, and would name things nobody sees if it ran before the first had
// finished.
void hideCovered(std::vector<Element>& es, std::vector<std::string>& faults) {
    using K = Element::Kind;
    // A panel hides neither its own children nor its parents. The minimap and adverts are exempt
    // because they are drawn after the canvases.
    auto beneath = [](const Element& top, const Element& e) {
        return &e != &top && e.order < top.order && e.kind != K::Overlay && e.kind != K::Advert &&
               !isAncestor(top.object, e.object) && !isAncestor(e.object, top.object);
    };
    // Goes from the last painted element back. Only something painted later can hide an element,
    // so whether es[p] is itself hidden is settled by the time it is asked to cover others.
    for (std::size_t p = es.size(); p-- > 0;) {
        if (!covers(es[p])) continue;
        for (Element& e : es) {
            if (!e.hidden && beneath(es[p], e) && contains(es[p].rect, e.rect)) e.hidden = true;
        }
    }
    for (const Element& panel : es) {
        if (panel.kind != K::Panel || panel.hidden) continue;
        for (const Element& e : es) {
            if (!e.hidden && beneath(panel, e) && (e.kind == K::Control || e.kind == K::Label) &&
                overlaps(panel.rect, e.rect))
                faults.push_back(describe(e) + " is partly covered by the panel " + panel.name);
        }
    }
}

void checkRepeats(const std::vector<Element>& es, std::vector<std::string>& faults) {
    // Keeps the first visible label of each text, and later ones are compared with that one alone.
    // The pointers lead into `es`, which must not change meanwhile.
    std::map<std::string, const Element*> seen;
    for (const Element& e : es) {
        // Messages only: one-word captions ("SPEED" on two different controls) may repeat.
        if (e.hidden || e.kind != Element::Kind::Label || e.text.size() < 8) continue;
        auto [it, fresh] = seen.emplace(e.text, &e);
        // Repeats on one canvas are allowed; only the same message on two different root canvases
        // is a fault.
        if (!fresh && it->second->canvas != e.canvas && !shadowPair(*it->second, e))
            faults.push_back("\"" + e.text + "\" is drawn twice: " + it->second->name + " and " + e.name);
    }
}

}  // namespace

std::vector<std::string> auditScreen(World& world, ui::UiSystem& ui, const ads::AdNetwork* network, glm::ivec2 screen) {
    std::vector<ui::UiDrawCmd> scratch;
    // The draw commands are not used, but without this call the walk would read rectangles that do
    // not belong to this screen size.
    ui.buildDrawList(world, scratch, screen.x, screen.y);  // lays every canvas out

    std::vector<ui::Canvas*> canvases;
    for (ui::Canvas* c : world.findComponents<ui::Canvas>(false)) {
        if (c->enabled() && !hasCanvasAbove(c->object())) canvases.push_back(c);
    }
    // Stable, so canvases with equal sorting order keep the order in which the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Walker w;
    w.screen = screen;
    for (ui::Canvas* c : canvases) {
        Walker::State s;
        float k = c->scaleFactor(glm::vec2(screen));
        s.scale = {k, k};
        s.rect = {0, 0, float(screen.x), float(screen.y)};
        w.canvasOrder = c->sortingOrder;
        w.canvas = &c->object();
        w.visit(c->object(), s, true);
    }
    w.canvasOrder = INT_MAX;
    w.canvas = nullptr;
    // The minimap is drawn after the interface by its own draw call; it counts where that
    // call draws it.
    gfx::UiList minimapDraws;
    // Draws into a list that is only searched below: a minimap for which no item matches its
    // rectangle to within half a pixel is not on screen and is skipped.
    drawMinimaps(world, ui, minimapDraws);
    for (Minimap* m : world.findComponents<Minimap>()) {
        if (!m->isActiveAndEnabled()) continue;
        UiRect r = ui.screenRect(m->object());
        bool drawn = false;
        for (const auto& d : minimapDraws.items()) {
            drawn = drawn || (std::abs(d.rect.x - r.x) < 0.5f && std::abs(d.rect.y - r.y) < 0.5f &&
                              std::abs(d.rect.w - r.w) < 0.5f && std::abs(d.rect.h - r.h) < 0.5f);
        }
        if (!drawn) continue;
        Element e;
        e.kind = Element::Kind::Overlay;
        e.object = &m->object();
        e.rect = r;
        e.order = w.order++;
        const SceneObject* root = &m->object();
        const ui::Canvas* c = nullptr;
        // Climbs to the top without stopping at the first canvas, so the outermost one wins. The
        // walk stamps elements with their root canvas, and checkPairs() compares the two.
        for (const SceneObject* o = root; o; o = o->parent()) {
            if (auto* k = o->component<ui::Canvas>()) {
                c = k;
                root = o;
            }
        }
        w.add(std::move(e));
        w.elements.back().canvasOrder = c ? c->sortingOrder : INT_MAX;
        w.elements.back().canvas = root;
    }
    if (network) {
        for (const auto& a : network->showing()) {
            if (a.format != ads::AdFormat::Banner && a.format != ads::AdFormat::MediumRectangle) continue;
            Element e;
            e.kind = Element::Kind::Advert;
            e.rect = {a.x, a.y, a.w, a.h};
            e.order = w.order++;
            // Bypasses add(), which would replace the name with the empty path of a null object.
            w.elements.push_back(e);
            w.elements.back().name = std::string("the ") + ads::formatName(a.format) + " advert";
            w.elements.back().canvasOrder = INT_MAX;
        }
    }
    hideCovered(w.elements, w.faults);
    checkPairs(w.elements, w.faults);
    checkRepeats(w.elements, w.faults);
    // A text hidden under a dialog does not count as overflowing in this screen.
    std::vector<std::string> out;
    for (auto& f : w.faults) {
        bool hiddenText = false;
        for (const Element& e : w.elements) {
            // Matches on the start of the message. The space after the name keeps a hidden
            // "/Menu/Title" from also silencing "/Menu/Title2".
            if (e.hidden && e.kind == Element::Kind::Label && f.rfind("text " + e.name + " ", 0) == 0) hiddenText = true;
        }
        if (!hiddenText) out.push_back(f);
    }
    // unique() drops only neighbouring duplicates, so the sort must come first; it also makes the
    // report independent of the order of the checks.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace sky::test
