#include "app/scenedata/file_outline.h"

#include <array>
#include <string>
#include <vector>

namespace sky::data {
namespace {

// What a character means to the skipping scan: most bytes of a level file are digits,
// spaces and commas, which it passes over with one table look-up each.
enum Kind : unsigned char { kPlain, kQuote, kOpen, kClose };

constexpr std::array<unsigned char, 256> kinds() {
    std::array<unsigned char, 256> k{};
    k['"'] = kQuote;
    k['{'] = kOpen;
    k['['] = kOpen;
    k['}'] = kClose;
    k[']'] = kClose;
    return k;
}
constexpr std::array<unsigned char, 256> kKinds = kinds();

bool space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void skipSpace(std::string_view s, std::size_t& i) {
    while (i < s.size() && space(s[i])) ++i;
}

// From an opening quote to just past its closing one.
bool skipText(std::string_view s, std::size_t& i) {
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            ++i;
            return true;
        }
    }
    return false;
}

// Past one value: a text, a nested object or list (brackets matched by kind), or a scalar.
bool skipValue(std::string_view s, std::size_t& i) {
    if (i >= s.size()) return false;
    if (s[i] == '"') return skipText(s, i);
    if (s[i] != '{' && s[i] != '[') {
        std::size_t start = i;
        while (i < s.size() && !space(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
        return i > start;
    }
    std::vector<char> open;
    while (i < s.size()) {
        char c = s[i];
        switch (kKinds[static_cast<unsigned char>(c)]) {
            case kQuote:
                if (!skipText(s, i)) return false;
                continue;
            case kOpen:
                open.push_back(c == '{' ? '}' : ']');
                break;
            case kClose:
                if (open.empty() || open.back() != c) return false;
                open.pop_back();
                if (open.empty()) {
                    ++i;
                    return true;
                }
                break;
            default:
                break;
        }
        ++i;
    }
    return false;
}

}  // namespace

std::vector<std::uint32_t> TreeShape::destroyOrder() const {
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (const auto& child : children) order.insert(order.end(), child.begin(), child.end());
    order.insert(order.end(), components.begin(), components.end());
    order.push_back(0);
    return order;
}

namespace {

// A text without escapes, from its opening quote; false when it has any (read it all then).
bool plainText(std::string_view s, std::size_t& i, std::string_view& out) {
    std::size_t start = ++i;
    while (i < s.size() && s[i] != '"' && s[i] != '\\') ++i;
    if (i >= s.size() || s[i] != '"') return false;
    out = s.substr(start, i - start);
    ++i;
    return true;
}

// Walks the members of the object at s[i] ('{'), calling member(key) with i at the value;
// member must move i past it.
template <class Member>
bool members(std::string_view s, std::size_t& i, Member member) {
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    skipSpace(s, i);
    if (i < s.size() && s[i] == '}') {
        ++i;
        return true;
    }
    for (;;) {
        skipSpace(s, i);
        std::string_view key;
        if (i >= s.size() || s[i] != '"' || !plainText(s, i, key)) return false;
        skipSpace(s, i);
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        skipSpace(s, i);
        if (!member(key)) return false;
        skipSpace(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == '}') {
            ++i;
            return true;
        }
        return false;
    }
}

// Calls element() for each element of the list at s[i] ('['), with i at the element.
template <class Element>
bool elements(std::string_view s, std::size_t& i, Element element) {
    if (i >= s.size() || s[i] != '[') return false;
    ++i;
    skipSpace(s, i);
    if (i < s.size() && s[i] == ']') {
        ++i;
        return true;
    }
    for (;;) {
        skipSpace(s, i);
        if (!element()) return false;
        skipSpace(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == ']') {
            ++i;
            return true;
        }
        return false;
    }
}

class ShapeReader {
public:
    ShapeReader(std::string_view s, const ShapeSources& sources) : s_(s), sources_(sources) {}

    // The object at i, as the scene builder makes it: the template's tree first, then the
    // object's own components, then its children. With `head`, the object's members other
    // than its components and children are copied there as they are written.
    bool object(std::size_t& i, TreeShape& out, std::string* head = nullptr) {
        std::string templ;
        bool placed = false;
        std::uint32_t components = 0;
        std::vector<TreeShape> children;
        bool ok = members(s_, i, [&](std::string_view key) {
            if (!head || key == "components" || key == "children") return member(i, key, templ, placed, components, children);
            const std::size_t start = i;
            if (!member(i, key, templ, placed, components, children)) return false;
            if (head->size() > 1) *head += ',';
            *head += '"';
            *head += key;
            *head += "\":";
            *head += s_.substr(start, i - start);
            return true;
        });
        if (!ok) return false;
        if (placed) {
            const TreeShape* base = sources_.templateShape(templ);
            if (!base) return false;
            out = *base;
        } else {
            out = TreeShape{};
        }
        for (std::uint32_t c = 0; c < components; ++c) out.components.push_back(out.count++);
        for (const TreeShape& child : children) {
            std::vector<std::uint32_t> order = child.destroyOrder();
            for (auto& n : order) n += out.count;
            out.children.push_back(std::move(order));
            out.count += child.count;
        }
        return true;
    }

private:
    bool member(std::size_t& i, std::string_view key, std::string& templ, bool& placed, std::uint32_t& components,
                std::vector<TreeShape>& children) {
        {
            if (key == "template" && i < s_.size() && s_[i] == '"') {
                std::string_view name;
                if (!plainText(s_, i, name)) return false;
                templ = name;
                placed = true;
                return true;
            }
            if (key == "components" && i < s_.size() && s_[i] == '[') {
                return elements(s_, i, [&] {
                    if (i >= s_.size() || s_[i] != '{') return skipValue(s_, i);
                    bool makes = false;
                    bool read = members(s_, i, [&](std::string_view field) {
                        if (field == "type" && i < s_.size() && s_[i] == '"') {
                            std::string_view type;
                            if (!plainText(s_, i, type)) return false;
                            makes = sources_.componentType(type);
                            return true;
                        }
                        return skipValue(s_, i);
                    });
                    components += makes ? 1 : 0;
                    return read;
                });
            }
            if (key == "children" && i < s_.size() && s_[i] == '[') {
                return elements(s_, i, [&] {
                    if (i >= s_.size() || s_[i] != '{') return skipValue(s_, i);
                    children.emplace_back();
                    return object(i, children.back());
                });
            }
            return skipValue(s_, i);
        }
    }

private:
    std::string_view s_;
    const ShapeSources& sources_;
};

}  // namespace

std::optional<FileOutline> readFileOutline(std::string_view text, const ShapeSources& sources) {
    std::size_t i = 0;
    skipSpace(text, i);
    FileOutline outline;
    std::string head = "{";
    if (!ShapeReader(text, sources).object(i, outline.shape, &head)) return std::nullopt;
    skipSpace(text, i);
    if (i != text.size()) return std::nullopt;
    head += '}';
    try {
        outline.head = nlohmann::json::parse(head);
    } catch (const nlohmann::json::parse_error&) {
        return std::nullopt;
    }
    return outline;
}

}  // namespace sky::data
