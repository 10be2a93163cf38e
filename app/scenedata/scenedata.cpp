#include "app/scenedata/scenedata.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sky::data {
namespace {

constexpr int kMaxDepth = 64;

std::vector<AssetLibrary::Checker>& checkers() {
    static std::vector<AssetLibrary::Checker> c;
    return c;
}

bool readVec3(const Json& node, const char* key, glm::vec3& out, LoadContext& ctx,
              const std::string& pointer) {
    if (!node.contains(key)) return false;
    const Json& j = node[key];
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number()) {
        ctx.error(pointer + "/" + key, "expected a list of 3 numbers");
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path root)
    : root_(std::move(root)), normalRoot_(root_.lexically_normal()) {}

namespace {

// A relative path that is already in normal form and stays inside the folder it is read
// against: non-empty parts, none of them "." or "..". Most asset names are like this.
bool plainRelative(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path AssetLibrary::resolve(std::string_view relative) const {
    // Scene loads ask for thousands of names; the plain ones skip normalising the whole path.
    if (plainRelative(relative) && !normalRoot_.empty() && normalRoot_ != ".") return normalRoot_ / relative;
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return {};
    std::filesystem::path full = (root_ / rel).lexically_normal();
    const std::filesystem::path& base = normalRoot_;
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end()) return {};  // ".." climbed out of the asset folder
    for (const auto& part : rel) {
        if (part == "..") return {};
    }
    return full;
}

bool AssetLibrary::assetExists(std::string_view relative) const {
    if (existing_.find(relative) != existing_.end()) return true;
    auto p = resolve(relative);
    std::error_code ec;
    bool found = !p.empty() && std::filesystem::is_regular_file(p, ec);
    if (found) existing_.emplace(relative);
    return found;
}

bool AssetLibrary::readText(const std::filesystem::path& path, std::string& text, std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        std::stringstream ss;  // not a plain file (a pipe, say): read it as a stream
        ss << in.rdbuf();
        text = ss.str();
    }
    return true;
}

bool AssetLibrary::loadFile(const std::filesystem::path& path, Json& out, std::string& error) const {
    // The whole file in one string, parsed where it lies.
    std::string text;
    if (!readText(path, text, error)) return false;
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = path.string() + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

bool AssetLibrary::templateExists(const std::string& name) const {
    if (templates_.count(name)) return true;
    return assetExists("templates/" + name + ".json") || assetExists("levels/" + name + ".json");
}

const Json* AssetLibrary::templateTree(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return &it->second;
    if (brokenTemplates_.count(name)) return nullptr;
    std::string rel = "templates/" + name + ".json";
    if (!assetExists(rel)) rel = "levels/" + name + ".json";
    std::filesystem::path p = resolve(rel);
    Json j;
    std::string err;
    if (p.empty() || !loadFile(p, j, err)) {
        if (err.empty()) err = "no template named '" + name + "'";
        log::error(err);
        brokenTemplates_[name] = err;
        return nullptr;
    }
    return &templates_.emplace(name, std::move(j)).first->second;
}

void AssetLibrary::configure(LoadContext& ctx) const {
    ctx.templateExists = [this](const std::string& n) { return templateExists(n); };
    ctx.assetExists = [this](const std::string& n) { return assetExists(n); };
}

bool AssetLibrary::buildComponents(SceneObject& obj, const Json& list, LoadContext& ctx,
                                   const std::string& pointer) {
    if (!list.is_array()) {
        ctx.error(pointer, "expected a list of components");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string ptr = pointer + "/" + std::to_string(i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error(ptr, "expected a component {\"type\": \"Name\", ...}");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::instance().find(type);
        if (!info) {
            ctx.error(ptr + "/type", "unknown component type '" + type + "'");
            continue;
        }
        auto comp = info->create();
        std::string field = ptr + "/";  // each field's pointer, made in one reused buffer
        const std::size_t base = field.size();
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            field.resize(base);
            field += key;
            if (key == "enabled") {
                if (!it.value().is_boolean()) {
                    ctx.error(field, "expected true or false");
                } else {
                    comp->setEnabled(it.value().get<bool>());
                }
                continue;
            }
            auto f = info->fields.find(key);
            if (f == info->fields.end()) {
                ctx.error(field, "unknown field '" + key + "' of " + type);
                continue;
            }
            f->second.set(*comp, it.value(), ctx, field);
        }
        obj.attachComponent(std::move(comp));
    }
    return true;
}

namespace {

// Marks a template as being built for as long as the guard lives.
class BuildingTemplate {
public:
    BuildingTemplate(std::vector<std::string>& chain, const std::string& name) : chain_(chain) {
        chain_.push_back(name);
    }
    ~BuildingTemplate() { chain_.pop_back(); }
    BuildingTemplate(const BuildingTemplate&) = delete;
    BuildingTemplate& operator=(const BuildingTemplate&) = delete;

private:
    std::vector<std::string>& chain_;
};

}  // namespace

std::string AssetLibrary::templateCycle(const std::string& name) const {
    auto first = std::find(building_.begin(), building_.end(), name);
    if (first == building_.end()) return {};
    std::string cycle = "template";
    for (auto it = first; it != building_.end(); ++it) cycle += (it == first ? " " : " \u2192 ") + *it;
    return cycle + " \u2192 " + name;
}

// A level placed inactive: what its placement and its file add to the placeholder, built
// when first needed, and the ids the build will give what it makes (taken when the
// placeholder was made, as if it had been built then).
class AssetLibrary::DeferredLevel : public PendingContent {
public:
    DeferredLevel(AssetLibrary& library, std::string name, Json components, std::string file,
                  std::string pointer, int depth)
        : library(library), name(std::move(name)), components(std::move(components)),
          file(std::move(file)), pointer(std::move(pointer)), depth(depth) {}
    ~DeferredLevel() override {
        // Ids the build did not take go back in the order destroying the built tree would
        // have given them back.
        for (std::uint32_t n : destroyOrder) {
            if (n == 0 || n - 1 < ids.used) continue;
            ObjectRegistry::retire(ids.ids[n - 1]);
        }
    }
    void build(SceneObject& object) override { library.buildDeferred(object, *this); }

    AssetLibrary& library;
    std::string name;      // the level file, without folder and extension
    Json components;       // the placement's own components (null when none)
    std::string file;      // the scene file that places it, and where, for messages
    std::string pointer;
    int depth;             // the nesting depth of the file's root object
    ReservedIds ids;       // for things 1.. of the tree's shape (0 is the placeholder)
    std::vector<std::uint32_t> destroyOrder;
};

struct AssetLibrary::Outline : FileOutline {};

namespace {

bool namesAnId(const Json& j) {
    if (j.is_string()) return j.get_ref<const std::string&>().starts_with('#');
    if (j.is_structured()) {
        for (const auto& v : j) {
            if (namesAnId(v)) return true;
        }
    }
    return false;
}

}  // namespace

AssetLibrary::~AssetLibrary() = default;

void AssetLibrary::leaveParsedFilesToExit() {
    static auto* left = new std::vector<std::map<std::string, Json, std::less<>>>();
    left->push_back(std::move(templates_));
    left->push_back(std::move(scenes_));
    templates_.clear();
    scenes_.clear();
}

const TreeShape* AssetLibrary::templateShape(const std::string& name) {
    if (auto it = shapes_.find(name); it != shapes_.end()) return it->second ? &*it->second : nullptr;
    shapes_.emplace(name, std::nullopt);  // a template met again while read is a cycle: unknown
    std::string rel = "templates/" + name + ".json";
    if (!assetExists(rel)) rel = "levels/" + name + ".json";
    std::optional<FileOutline> outline = readOutline(rel);
    auto& slot = shapes_[name];
    if (outline) slot = std::move(outline->shape);
    return slot ? &*slot : nullptr;
}

std::optional<FileOutline> AssetLibrary::readOutline(const std::string& rel) {
    std::string text, err;
    if (!assetExists(rel) || !readText(resolve(rel), text, err)) return std::nullopt;
    ShapeSources sources{[this](const std::string& n) { return templateShape(n); },
                         [](std::string_view type) { return Registry::instance().find(type) != nullptr; }};
    return readFileOutline(text, sources);
}

const AssetLibrary::Outline* AssetLibrary::deferrableOutline(const Json& node, const std::string& name) {
    if (!node.contains("active") || node["active"] != false || node.contains("children")) return nullptr;
    if (node.contains("components") && (!node["components"].is_array() || namesAnId(node["components"])))
        return nullptr;
    auto it = outlines_.find(name);
    if (it == outlines_.end()) {
        std::unique_ptr<Outline> outline;
        if (!assetExists("templates/" + name + ".json") && !shapes_.count(name)) {
            shapes_.emplace(name, std::nullopt);  // as in templateShape: a cycle is unknown
            if (auto read = readOutline("levels/" + name + ".json")) {
                shapes_[name] = read->shape;
                if (!read->head.contains("template")) outline.reset(new Outline{std::move(*read)});
            }
        }
        it = outlines_.emplace(name, std::move(outline)).first;
    }
    return it->second.get();
}

void AssetLibrary::dropBuiltLevelFile(const std::string& name) {
    // A level is placed once in a scene and its parsed file is the largest of all: when
    // parsed files are not kept it goes as soon as it is built, so the levels of a scene
    // that holds every level are never parsed all at once. (Its fix-ups keep copies.)
    if (!keepParsedTemplates_ && !assetExists("templates/" + name + ".json")) templates_.erase(name);
}

void AssetLibrary::buildDeferred(SceneObject& obj, DeferredLevel& level) {
    World& world = obj.world();
    const std::string where = level.file + ": " + (level.pointer.empty() ? "/" : level.pointer);
    if (std::string cycle = templateCycle(level.name); !cycle.empty()) {
        log::error(where + ": templates include each other: " + cycle);
        return;
    }
    const Json* tree = templateTree(level.name);
    if (!tree) {
        log::error(where + ": '" + obj.name() + "' is left empty: no usable template named '" + level.name + "'");
        return;
    }
    // The file's tree in its own context, as when it is built at once. Built while the scene
    // that places it loads (a path of that scene's file reaching into it), it joins that
    // build: "/paths" resolve in the file first, fix-ups and errors go to the file's. Built
    // later, its "/paths" are looked up in the live scene, which is the scene it was placed in.
    auto sub = std::make_shared<LoadContext>("template " + level.name);
    configure(*sub);
    sub->setWorld(&world);
    sub->setRoot(&obj);
    if (loading_) sub->setParent(loading_);
    ObjectRegistry::UseReserved reservedIds(level.ids);
    try {
        BuildingTemplate guard(building_, level.name);
        if (tree->contains("id") && (*tree)["id"].is_string()) sub->addId((*tree)["id"].get<std::string>(), obj);
        if (tree->contains("components")) buildComponents(obj, (*tree)["components"], *sub, "/components");
        buildChildren(world, obj, *tree, *sub, "", level.depth);
    } catch (const Json::exception& e) {
        sub->error("", std::string("unexpected value: ") + e.what());
    }
    dropBuiltLevelFile(level.name);
    // The placement's own components: during the load in the file's context, as when built
    // at once; later in a context of that file whose paths are looked up in the live scene.
    auto placement = std::make_shared<LoadContext>(level.file);
    configure(*placement);
    placement->setWorld(&world);
    placement->resolveInLiveScene();
    LoadContext& owner = loading_ ? *loading_ : *placement;
    try {
        if (!level.components.is_null()) buildComponents(obj, level.components, owner, level.pointer + "/components");
    } catch (const Json::exception& e) {
        owner.error(level.pointer, std::string("unexpected value: ") + e.what());
    }
    auto finish = [sub, placement, where, pointer = level.pointer](LoadContext* file) {
        sub->runFixups();
        placement->runFixups();
        for (const auto& e : sub->errors()) {
            if (file) {
                file->error(pointer, e);
            } else {
                log::error(where + ": " + e);
            }
        }
        for (const auto& e : placement->errors()) log::error(e);
    };
    if (loading_) {
        loading_->defer([finish, file = loading_] { finish(file); });
    } else {
        finish(nullptr);
    }
}

SceneObject* AssetLibrary::buildTree(World& world, const Json& node, LoadContext& ctx,
                                     const std::string& pointer, int depth) {
    try {
        return buildNode(world, node, ctx, pointer, depth);
    } catch (const Json::exception& e) {
        // A field reader met a value of a shape it did not check for: bad data, not a crash.
        ctx.error(pointer, std::string("unexpected value: ") + e.what());
        return nullptr;
    }
}

SceneObject* AssetLibrary::buildNode(World& world, const Json& node, LoadContext& ctx,
                                     const std::string& pointer, int depth) {
    if (depth > kMaxDepth) {
        ctx.error(pointer, "objects nested deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.error(pointer, "expected an object");
        return nullptr;
    }
    SceneObject* obj = nullptr;
    bool deferred = false;
    if (node.contains("template")) {
        const Json& t = node["template"];
        if (!t.is_string()) {
            ctx.error(pointer + "/template", "expected a template name");
            return nullptr;
        }
        std::string name = t.get<std::string>();
        if (std::string cycle = templateCycle(name); !cycle.empty()) {
            ctx.error(pointer + "/template", "templates include each other: " + cycle);
            return nullptr;
        }
        const Outline* outline = deferLevels_ ? deferrableOutline(node, name) : nullptr;
        const Json* head = outline ? &outline->head : nullptr;
        const Json* tree = head ? head : templateTree(name);
        if (!tree) {
            ctx.error(pointer + "/template", "no usable template named '" + name + "'");
            return nullptr;
        }
        // The template is built in its own context: its ids and paths are its own. Its
        // references are resolved with the enclosing file's, once that whole tree exists, so
        // "/absolute" paths may name objects of the scene it is placed in.
        auto sub = std::make_shared<LoadContext>("template " + name);
        configure(*sub);
        sub->setWorld(&world);
        sub->setParent(&ctx);
        {
            BuildingTemplate guard(building_, name);
            obj = buildTree(world, *tree, *sub, "", depth + 1);
        }
        dropBuiltLevelFile(name);
        if (!obj) {
            for (const auto& e : sub->errors()) ctx.error(pointer, e);
            return nullptr;
        }
        sub->setRoot(obj);
        ctx.defer([sub, &ctx, pointer] {
            sub->runFixups();
            for (const auto& e : sub->errors()) ctx.error(pointer, e);
        });
        if (head) {
            // Only the file's root values are built; the rest waits for the level to be used.
            Json components = node.contains("components") ? node["components"] : Json();
            auto level = std::make_unique<DeferredLevel>(*this, name, std::move(components), ctx.file(),
                                                         pointer, depth + 1);
            std::uint32_t placed = 0;  // the placement's own components come after the file's tree
            for (const auto& c : level->components) {
                placed += c.is_object() && c.contains("type") && c["type"].is_string() &&
                          Registry::instance().find(c["type"].get<std::string>());
            }
            TreeShape shape = outline->shape;
            for (std::uint32_t c = 0; c < placed; ++c) shape.components.push_back(shape.count++);
            for (std::uint32_t n = 1; n < shape.count; ++n) level->ids.ids.push_back(ObjectRegistry::reserve());
            level->destroyOrder = shape.destroyOrder();
            obj->deferContent(std::move(level));
            deferred = true;
        }
    } else {
        obj = &world.createDetached("Object");  // the name (checked below) is set then
    }
    obj->setSourceName(ctx.file());
    auto str = [&](const char* key, auto&& apply) {
        if (!node.contains(key)) return;
        if (!node[key].is_string()) return ctx.error(pointer + "/" + key, "expected a text");
        apply(node[key].get<std::string>());
    };
    str("name", [&](const std::string& s) { obj->setName(s); });
    str("tag", [&](const std::string& s) { obj->setTag(s); });
    str("id", [&](const std::string& s) { ctx.addId(s, *obj); });
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) {
            ctx.error(pointer + "/active", "expected true or false");
        } else {
            obj->setActive(node["active"].get<bool>());
        }
    }
    if (node.contains("keep")) {
        if (!node["keep"].is_boolean()) {
            ctx.error(pointer + "/keep", "expected true or false");
        } else if (node["keep"].get<bool>()) {
            obj->keepOnSceneLoad();
        }
    }
    glm::vec3 v;
    if (readVec3(node, "position", v, ctx, pointer)) obj->transform().setLocalPosition(v);
    if (readVec3(node, "rotation", v, ctx, pointer)) obj->transform().setLocalEulerDegrees(v);
    if (readVec3(node, "scale", v, ctx, pointer)) obj->transform().setLocalScale(v);
    if (node.contains("components") && !deferred)
        buildComponents(*obj, node["components"], ctx, pointer + "/components");
    buildChildren(world, *obj, node, ctx, pointer, depth);
    for (auto it = node.begin(); it != node.end(); ++it) {
        static const char* known[] = {"components", "children", "template", "name", "tag", "id", "active",
                                      "keep", "position", "rotation", "scale", "comment"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.error(pointer + "/" + it.key(), "unknown key '" + it.key() + "' on an object");
    }
    return obj;
}

void AssetLibrary::buildChildren(World& world, SceneObject& obj, const Json& node, LoadContext& ctx,
                                 const std::string& pointer, int depth) {
    if (!node.contains("children")) return;
    const Json& ch = node["children"];
    if (!ch.is_array()) {
        ctx.error(pointer + "/children", "expected a list of objects");
        return;
    }
    std::string child = pointer + "/children/";  // reused for each child's pointer
    const std::size_t base = child.size();
    for (std::size_t i = 0; i < ch.size(); ++i) {
        child.resize(base);
        child += std::to_string(i);
        SceneObject* c = buildTree(world, ch[i], ctx, child, depth + 1);
        if (c) c->setParent(&obj);
    }
}

SceneObject* AssetLibrary::instantiate(World& world, const TemplateRef& ref, const glm::vec3& pos,
                                       const glm::quat& rot, SceneObject* parent) {
    const Json* tree = ref.empty() ? nullptr : templateTree(ref.name);
    if (!tree) {
        log::error("cannot instantiate template '" + ref.name + "'");
        return nullptr;
    }
    LoadContext ctx("template " + ref.name);
    configure(ctx);
    ctx.setWorld(&world);
    if (std::string cycle = templateCycle(ref.name); !cycle.empty()) {
        log::error("cannot instantiate " + cycle + " inside itself");
        return nullptr;
    }
    SceneObject* obj = nullptr;
    {
        BuildingTemplate guard(building_, ref.name);
        obj = buildTree(world, *tree, ctx, "");
    }
    if (!obj) {
        for (const auto& e : ctx.errors()) log::error(e);
        return nullptr;
    }
    ctx.setRoot(obj);
    ctx.runFixups();
    for (const auto& e : ctx.errors()) log::error(e);
    obj->transform().setLocalPosition(pos);
    obj->transform().setLocalRotation(rot);
    if (parent) {
        // Position and rotation are world values, as for a copy placed in the scene.
        world.attach(*obj, parent);
        obj->transform().setPosition(pos);
        obj->transform().setRotation(rot);
    } else {
        world.attach(*obj, nullptr);
    }
    return obj;
}

std::vector<std::string> AssetLibrary::sceneFiles() const {
    if (sceneListRead_) return sceneList_;
    Json j;
    std::string err;
    std::vector<std::string> out;
    if (!loadFile(resolve("scenes/scenes.json"), j, err)) {
        log::error(err);
        return out;
    }
    if (!j.contains("scenes") || !j["scenes"].is_array()) {
        log::error("scenes/scenes.json: /scenes: expected a list of scene files");
        return out;
    }
    for (const auto& s : j["scenes"]) {
        if (s.is_string()) out.push_back(s.get<std::string>());
    }
    sceneList_ = out;
    sceneListRead_ = true;
    return out;
}

bool AssetLibrary::loadScene(World& world, int index) {
    struct DropParsed {
        AssetLibrary& library;
        ~DropParsed() {
            if (library.keepParsedTemplates_) return;
            library.templates_.clear();
            library.scenes_.clear();
        }
    } dropParsed{*this};
    lastSceneFile_.clear();
    lastSceneErrors_.clear();
    auto fail = [this](std::string error) {
        log::error(error);
        lastSceneErrors_.push_back(std::move(error));
        return false;
    };
    auto files = sceneFiles();
    if (index < 0 || index >= static_cast<int>(files.size())) {
        lastSceneFile_ = "scenes/scenes.json";
        return fail("no scene with build index " + std::to_string(index));
    }
    std::string rel = "scenes/" + files[static_cast<std::size_t>(index)];
    lastSceneFile_ = rel;
    auto cached = scenes_.find(rel);
    if (cached == scenes_.end()) {
        Json parsed;
        std::string err;
        std::filesystem::path p = resolve(rel);
        if (p.empty() || !loadFile(p, parsed, err)) {
            return fail(err.empty() ? rel + ": outside the asset folder" : err);
        }
        cached = scenes_.emplace(rel, std::move(parsed)).first;
    }
    const Json& j = cached->second;
    LoadContext ctx(rel);
    configure(ctx);
    ctx.setWorld(&world);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        return fail(rel + ": /objects: expected a list of objects");
    }
    // Build every root detached under a temporary holder, resolve references, then attach
    // the roots in order so created events run on a complete tree.
    SceneObject& holder = world.createDetached("__file_root__");
    struct Loading {
        AssetLibrary& library;
        ~Loading() {
            library.loading_ = nullptr;
        }
    } loading{*this};
    loading_ = &ctx;
    const Json& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
        SceneObject* o = buildTree(world, objs[i], ctx, "/objects/" + std::to_string(i));
        if (o) o->setParent(&holder);
    }
    ctx.setRoot(&holder);
    ctx.runFixups();
    loading_ = nullptr;
    for (const auto& e : ctx.errors()) log::error(e);
    for (auto* o : std::vector<SceneObject*>(holder.children())) world.attach(*o, nullptr);
    world.destroy(holder);
    if (!ctx.ok()) lastSceneErrors_ = ctx.errors();
    return ctx.ok();
}

void AssetLibrary::addChecker(Checker checker) { checkers().push_back(std::move(checker)); }

std::vector<std::string> AssetLibrary::checkAll() {
    std::vector<std::string> errors;
    // Every level is built and checked, whether or not a scene would leave it for later.
    struct BuildAtOnce {
        bool& defer;
        bool saved;
        ~BuildAtOnce() { defer = saved; }
    } buildAtOnce{deferLevels_, deferLevels_};
    deferLevels_ = false;
    log::startCapture();
    auto files = sceneFiles();
    if (files.empty()) errors.push_back("scenes/scenes.json: /scenes: no scenes listed");
    for (std::size_t i = 0; i < files.size(); ++i) {
        World scratch;
        scratch.provide<AssetLibrary>(this);
        auto held = scratchSetup_ ? scratchSetup_(scratch) : nullptr;
        scratch.setSceneLoader([](World&, int) { return true; });
        log::startCapture();
        loadScene(scratch, static_cast<int>(i));
        for (const auto& line : log::captured(log::Level::Error)) errors.push_back(line);
        log::startCapture();
        for (auto& c : checkers()) c(scratch, static_cast<int>(i), errors);
        for (auto* r : std::vector<SceneObject*>(scratch.roots())) scratch.destroy(*r);
        held.reset();
    }
    // Every template and level file on its own.
    for (const char* dir : {"templates", "levels"}) {
        std::error_code ec;
        std::filesystem::path d = root_ / dir;
        if (!std::filesystem::is_directory(d, ec)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(d, ec)) {
            if (e.path().extension() != ".json") continue;
            std::string rel = std::filesystem::relative(e.path(), d).replace_extension().generic_string();
            World scratch;
            scratch.provide<AssetLibrary>(this);
            auto held = scratchSetup_ ? scratchSetup_(scratch) : nullptr;
            log::startCapture();
            SceneObject* o = instantiate(scratch, TemplateRef{rel}, {}, {1, 0, 0, 0});
            auto found = log::captured(log::Level::Error);
            for (const auto& line : found) errors.push_back(line);
            if (!o && found.empty()) errors.push_back(std::string(dir) + "/" + rel + ".json: cannot be built");
            if (o) scratch.destroy(*o);
            held.reset();
        }
    }
    log::stopCapture();
    return errors;
}

}  // namespace sky::data
