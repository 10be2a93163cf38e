// Scene files: fields, references and events are bound at load time, and every error names
// the file, the JSON pointer and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/scenedata/scenedata.h"

namespace sky::test {
namespace {

struct Probe : Component {
    SKY_COMPONENT(Probe)
public:
    struct Part {
        int count = 0;
        Ref<SceneObject> where;
        static void describe(data::RecordBuilder<Part>& b) {
            b.field("count", &Part::count);
            b.field("where", &Part::where);
        }
    };
    int number = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.f};
    data::Color tint;
    Ref<SceneObject> other;
    Ref<Probe> peer;
    std::vector<Ref<SceneObject>> list;
    std::vector<Part> parts;
    data::Event onPoke;
    data::TemplateRef spawn;
    int calls = 0;
    int lastArg = 0;
    void poke() { ++calls; }
    void pokeWith(int v) { lastArg = v; }
};

SKY_REGISTER_COMPONENT(Probe, [](data::TypeBuilder<Probe>& t) {
    t.field("number", &Probe::number);
    t.field("speed", &Probe::speed);
    t.field("flag", &Probe::flag);
    t.field("label", &Probe::label);
    t.field("offset", &Probe::offset);
    t.field("tint", &Probe::tint);
    t.field("other", &Probe::other);
    t.field("peer", &Probe::peer);
    t.field("list", &Probe::list);
    t.field("parts", &Probe::parts);
    t.field("onPoke", &Probe::onPoke);
    t.field("spawn", &Probe::spawn);
    t.op("poke", &Probe::poke);
    t.op("pokeWith", &Probe::pokeWith);
});

class AssetDir : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("sky_scenedata_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        data::Registry::instance().add<Probe>();
        write("scenes/scenes.json", R"({"scenes": ["main.json"]})");
        log::setQuiet(true);
    }
    void TearDown() override {
        log::setQuiet(false);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    std::filesystem::path root;
};

TEST_F(AssetDir, FieldsReferencesAndEventsAreBound) {
    write("templates/coin.json", R"({"name": "Coin", "tag": "Ring"})");
    write("scenes/main.json", R"({"objects": [
      {"name": "A", "id": "a", "position": [1, 2, 3],
       "components": [{"type": "Probe", "number": 4, "speed": 2.5, "flag": true, "label": "hi",
                       "offset": [1, 0, 0], "tint": "#ff000080", "other": "#b", "peer": "B",
                       "list": ["#b", "A/Child"], "parts": [{"count": 2, "where": "#b"}],
                       "spawn": "coin",
                       "onPoke": [{"target": "#b", "op": "poke"},
                                  {"target": "#b", "op": "pokeWith", "arg": 9}]}],
       "children": [{"name": "Child", "active": false}]},
      {"name": "B", "id": "b", "components": [{"type": "Probe"}]}
    ]})");
    data::AssetLibrary lib(root);
    World w;
    w.provide(&lib);
    ASSERT_TRUE(lib.loadScene(w, 0));
    SceneObject* a = w.findByPath("A");
    SceneObject* b = w.findByPath("B");
    ASSERT_TRUE(a && b);
    auto* p = a->component<Probe>();
    EXPECT_EQ(p->number, 4);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_NEAR(p->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(p->other.get(), b);
    EXPECT_EQ(p->peer.get(), b->component<Probe>());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[1]->name(), "Child");
    EXPECT_EQ(p->parts[0].where.get(), b);
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 2, 3));
    p->onPoke.invoke();
    EXPECT_EQ(b->component<Probe>()->calls, 1);
    EXPECT_EQ(b->component<Probe>()->lastArg, 9);
    SceneObject* coin = instantiate(w, p->spawn, {5, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->tag(), "Ring");
    EXPECT_EQ(coin->transform().position().x, 5);
}

TEST_F(AssetDir, TemplateInASceneReachesTheSceneByAbsolutePath) {
    // A level file placed in a scene points at a widget of that scene's interface.
    write("templates/level.json", R"({"name": "Level", "components": [{"type": "Probe", "other": "/Hud/Timer"}]})");
    write("scenes/main.json", R"({"objects": [
      {"name": "Levels", "children": [{"template": "level"}]},
      {"name": "Hud", "children": [{"name": "Timer"}]}
    ]})");
    data::AssetLibrary lib(root);
    World w;
    w.provide(&lib);
    ASSERT_TRUE(lib.loadScene(w, 0));
    auto* p = w.findByPath("Levels/Level")->component<Probe>();
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other.get(), w.findByPath("Hud/Timer"));
}

TEST_F(AssetDir, ParsedTemplatesAreDroppedAfterALoadOnlyWhenAskedTo) {
    // A window drops the parsed files after each load: a template the running scene spawns
    // later is read again, so its file as it is now is what gets built. Kept (the default,
    // headless), the tree parsed during the load is reused.
    write("templates/spawned.json", R"({"name": "Spawned", "components": [{"type": "Probe", "number": 1}]})");
    write("scenes/main.json", R"({"objects": [{"name": "Holder", "children": [{"template": "spawned"}]}]})");
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        write("templates/spawned.json", R"({"name": "Spawned", "components": [{"type": "Probe", "number": 1}]})");
        data::AssetLibrary lib(root);
        lib.keepParsedTemplates(keep);
        World w;
        w.provide(&lib);
        ASSERT_TRUE(lib.loadScene(w, 0));
        EXPECT_EQ(w.findByPath("Holder/Spawned")->component<Probe>()->number, 1);
        write("templates/spawned.json", R"({"name": "Spawned", "components": [{"type": "Probe", "number": 2}]})");
        SceneObject* copy = lib.instantiate(w, data::TemplateRef{"spawned"}, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->component<Probe>()->number, keep ? 1 : 2);
    }
}

TEST_F(AssetDir, ALevelBuiltFromADroppedFileKeepsItsReferencesAndCanBePlacedAgain) {
    // Without kept files a level's parsed tree goes as soon as the level is built, before the
    // scene's references are resolved: its own "#id" and "/absolute" references must still
    // be bound, and a level placed twice in one scene is read again and built whole twice.
    std::filesystem::create_directories(root / "levels");
    write("levels/field.json", R"({"name": "Field", "children": [
        {"name": "Gate", "id": "gate"},
        {"name": "Post", "components": [{"type": "Probe", "number": 7, "other": "#gate", "peer": "/Hud"}]}]})");
    write("scenes/main.json", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Probe"}]},
        {"name": "A", "children": [{"template": "field"}]},
        {"name": "B", "children": [{"template": "field"}]}]})");
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        data::AssetLibrary lib(root);
        lib.keepParsedTemplates(keep);
        World w;
        w.provide(&lib);
        ASSERT_TRUE(lib.loadScene(w, 0));
        for (const char* at : {"A", "B"}) {
            SCOPED_TRACE(at);
            const std::string field = std::string(at) + "/Field";
            auto* post = w.findByPath(field + "/Post");
            ASSERT_NE(post, nullptr);
            const Probe* p = post->component<Probe>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->number, 7);
            EXPECT_EQ(p->other.get(), w.findByPath(field + "/Gate"));
            EXPECT_EQ(p->peer.get(), w.findByPath("Hud")->component<Probe>());
        }
    }
}

TEST_F(AssetDir, ErrorsNameTheFileThePointerAndWhatWasExpected) {
    struct Case {
        const char* object;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "scenes/main.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"components": [{"type": "Probe", "numbr": 1}]})", "/objects/0/components/0/numbr: unknown field 'numbr' of Probe"},
        {R"({"components": [{"type": "Probe", "number": "x"}]})", "/objects/0/components/0/number: expected a whole number"},
        {R"({"components": [{"type": "Probe", "other": "#missing"}]})", "/objects/0/components/0/other: dangling reference '#missing'"},
        {R"({"components": [{"type": "Probe", "onPoke": [{"target": "#me", "op": "nah"}]}], "id": "me"})",
         "/objects/0/components/0/onPoke/0/op: '#me' has no component with an operation 'nah'"},
        {R"({"components": [{"type": "Probe", "onPoke": [{"target": "#me", "op": "pokeWith", "arg": "x"}]}], "id": "me"})",
         "/objects/0/components/0/onPoke/0/arg: 'pokeWith' expects a whole number"},
        {R"({"components": [{"type": "Probe", "spawn": "ghost"}]})", "/objects/0/components/0/spawn: no template named 'ghost'"},
        {R"({"position": [1, 2]})", "/objects/0/position: expected a list of 3 numbers"},
        // Pointers into lists of records, element by element and field by field.
        {R"({"components": [{"type": "Probe", "parts": [{"count": 1}, {"count": 2, "cnt": 3}]}]})",
         "/objects/0/components/0/parts/1/cnt: unknown field 'cnt'"},
        {R"({"components": [{"type": "Probe", "parts": [{}, {}, {"count": 1, "where": 4}]}]})",
         "/objects/0/components/0/parts/2/where: expected a reference to a scene object"},
        {R"({"components": [{"type": "Probe", "tint": "#ff00zz"}]})",
         "/objects/0/components/0/tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"colour": 1})", "/objects/0/colour: unknown key 'colour' on an object"},
        // Found by fuzzing: values of the wrong type used to escape as exceptions.
        {R"({"keep": "yes"})", "/objects/0/keep: expected true or false"},
        {R"({"name": 5})", "/objects/0/name: expected a text"},
        {R"({"id": "me", "components": [{"type": "Probe", "onPoke": [{"target": "#me", "op": "poke", "component": 3}]}]})",
         "/objects/0/components/0/onPoke/0/component: expected a component type name"},
    };
    for (const auto& c : cases) {
        write("scenes/main.json", std::string(R"({"objects": [)") + c.object + "]}");
        data::AssetLibrary lib(root);
        auto errors = lib.checkAll();
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected an error containing: " << c.expected << "\n got "
                           << (errors.empty() ? std::string("no errors") : errors[0]);
    }
}

// Colours as text: upper and lower case hex digits, with or without alpha; other forms go
// through the C scanner's rules, which stay as they were.
TEST_F(AssetDir, ColoursAreReadFromHexText) {
    struct Case {
        const char* text;
        float r, g, b, a;
    };
    const Case cases[] = {
        {"#ff8000", 1, 128 / 255.f, 0, 1},
        {"#FF8000", 1, 128 / 255.f, 0, 1},
        {"#0a0B0c80", 10 / 255.f, 11 / 255.f, 12 / 255.f, 128 / 255.f},
        {"# 1 2 3", 1 / 255.f, 2 / 255.f, 3 / 255.f, 1},  // the scanner skips the spaces
    };
    for (const auto& c : cases) {
        write("scenes/main.json", std::string(R"({"objects": [{"name": "p", "components": [{"type": "Probe", "tint": ")") +
                                      c.text + "\"}]}]}");
        data::AssetLibrary lib(root);
        World world;
        ASSERT_TRUE(lib.loadScene(world, 0)) << c.text;
        auto* p = world.findByPath("p")->component<Probe>();
        EXPECT_FLOAT_EQ(p->tint.r, c.r) << c.text;
        EXPECT_FLOAT_EQ(p->tint.g, c.g) << c.text;
        EXPECT_FLOAT_EQ(p->tint.b, c.b) << c.text;
        EXPECT_FLOAT_EQ(p->tint.a, c.a) << c.text;
    }
}

// Templates that include each other: the cycle is found at its first repeat and named once,
// in the checker and in the game's loader alike. Two children per template would double the
// tree at every level if the loader followed the cycle down to its nesting limit.
TEST_F(AssetDir, TemplateCyclesAreNamedOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> templates;  // name, the one it includes
        const char* cycle;
    };
    const Case cases[] = {
        {"itself", {{"a", "a"}}, "template a \u2192 a"},
        {"each other", {{"a", "b"}, {"b", "a"}}, "template a \u2192 b \u2192 a"},
        {"three", {{"a", "b"}, {"b", "c"}, {"c", "a"}}, "template a \u2192 b \u2192 c \u2192 a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, includes] : c.templates) {
            write(std::string("templates/") + name + ".json",
                  std::string(R"({"name": "N", "children": [{"template": ")") + includes +
                      R"("}, {"template": ")" + includes + R"("}]})");
        }
        write("scenes/main.json", R"({"objects": [{"name": "Root", "children": [{"template": "a"}]}]})");
        data::AssetLibrary lib(root);
        std::vector<std::string> errors = lib.checkAll();
        std::string cycle = c.cycle;
        bool named = false;
        for (const auto& e : errors) {
            std::size_t at = e.find(cycle);
            named = named || at != std::string::npos;
            if (at != std::string::npos) {
                EXPECT_EQ(e.find(cycle, at + 1), std::string::npos) << e;
            }
            EXPECT_LT(e.size(), 400u) << e;
        }
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no errors") : errors[0]);

        // The game's loader says the same and fails the scene.
        World w;
        w.provide(&lib);
        log::startCapture();
        EXPECT_FALSE(lib.loadScene(w, 0));
        EXPECT_TRUE(log::capturedContains(cycle));
        log::stopCapture();
        for (const auto& [name, includes] : c.templates) {
            std::filesystem::remove(root / "templates" / (std::string(name) + ".json"));
        }
    }
}

TEST_F(AssetDir, BrokenJsonIsReportedWithoutACrash) {
    write("scenes/main.json", R"({"objects": [ {"name": "A" )");
    write("templates/bad.json", "not json");
    data::AssetLibrary lib(root);
    auto errors = lib.checkAll();
    ASSERT_GE(errors.size(), 2u);
    bool scene = false, tmpl = false;
    for (const auto& e : errors) {
        scene = scene || e.find("main.json: not valid JSON") != std::string::npos;
        tmpl = tmpl || e.find("bad.json: not valid JSON") != std::string::npos;
    }
    EXPECT_TRUE(scene);
    EXPECT_TRUE(tmpl);
}

TEST_F(AssetDir, AssetPathsStayInsideTheAssetFolder) {
    data::AssetLibrary lib(root);
    EXPECT_TRUE(lib.resolve("../etc/passwd").empty());
    EXPECT_TRUE(lib.resolve("/etc/passwd").empty());
    EXPECT_TRUE(lib.resolve("scenes/../../x").empty());
    EXPECT_FALSE(lib.resolve("scenes/scenes.json").empty());
    EXPECT_TRUE(lib.assetExists("scenes/scenes.json"));
}

TEST_F(AssetDir, OperationsAreCalledByNameWithTypeChecks) {
    World w;
    auto& p = w.createObject("P").addComponent<Probe>();
    EXPECT_TRUE(data::callOperation(p, "poke"));
    EXPECT_TRUE(data::callOperation(p, "pokeWith", 3));
    EXPECT_FALSE(data::callOperation(p, "pokeWith", std::string("x")));
    EXPECT_FALSE(data::callOperation(p, "missing"));
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(p.lastArg, 3);
    EXPECT_EQ(data::readField(p, "number"), 0);
}

// --- levels left unbuilt until they are used -------------------------------------------------

// One line per object: its place, name, activity, position and components with their
// references, children in order. Two builds of a scene that print the same are the same.
std::string dump(const SceneObject& o, const std::string& indent = "") {
    auto pathOf = [](const SceneObject* t) {
        std::string p;
        for (; t; t = t->parent()) p = "/" + t->name() + p;
        return p.empty() ? std::string("(none)") : p;
    };
    const glm::vec3 at = o.transform().localPosition();
    std::string out = indent + o.name() + " tag=" + o.tag() + " self=" + std::to_string(o.activeSelf()) +
                      " live=" + std::to_string(o.activeInHierarchy()) + " at=" + std::to_string(at.x) + "," +
                      std::to_string(at.y) + "," + std::to_string(at.z);
    for (const auto& c : o.components()) {
        out += std::string(" [") + std::string(c->typeName());
        if (auto* p = SceneObject::as<Probe>(*c)) {
            out += " n=" + std::to_string(p->number) + " other=" + pathOf(p->other.get()) +
                   " peer=" + pathOf(p->peer ? &p->peer->object() : nullptr);
        }
        out += "]";
    }
    out += "\n";
    for (auto* ch : o.children()) out += dump(*ch, indent + "  ");
    return out;
}

class LevelFiles : public AssetDir {
protected:
    void SetUp() override {
        AssetDir::SetUp();
        std::filesystem::create_directories(root / "levels");
        write("templates/prop.json", R"({"name": "Prop", "components": [{"type": "Probe", "number": 7}]})");
        // A level whose root has its own values, components and children, a nested template,
        // ids and paths of its own and a path into the scene it is placed in.
        // (A template's own paths start at its root under the name the scene gives it.)
        write("levels/lvl.json", R"({"name": "Lvl", "position": [1, 2, 3], "active": true,
          "components": [{"type": "Probe", "number": 1, "other": "#start", "peer": "Level_1/Rings/Ring"}],
          "children": [
            {"name": "StartPoint", "id": "start", "position": [0, 5, 0]},
            {"name": "Rings", "tag": "Group", "children": [
              {"name": "Ring", "components": [{"type": "Probe", "number": 2, "other": "/Hud/Timer"}]},
              {"template": "prop", "position": [4, 0, 0]}]}]})");
        write("scenes/main.json", R"({"objects": [
          {"name": "Hud", "children": [{"name": "Timer"}]},
          {"name": "Levels", "children": [
            {"template": "lvl", "name": "Level_1", "active": false,
             "components": [{"type": "Probe", "number": 3, "other": "/Hud/Timer", "peer": "Levels/Level_1/Rings/Ring"}]}]}
        ]})");
    }
};

TEST_F(LevelFiles, AnInactiveLevelIsBuiltWhenItGoesLiveExactlyAsWhenBuiltAtOnce) {
    data::AssetLibrary eagerLib(root), lazyLib(root);
    eagerLib.deferInactiveLevels(false);
    World eager, lazy;
    eager.provide(&eagerLib);
    lazy.provide(&lazyLib);
    ASSERT_TRUE(eagerLib.loadScene(eager, 0));
    ASSERT_TRUE(lazyLib.loadScene(lazy, 0));
    SceneObject* level = lazy.findByPath("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    // Unbuilt: the placeholder has the level's name, activity and transform, and the scene's
    // walks do not see inside it.
    EXPECT_TRUE(level->contentPending());
    EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(level->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(lazy.findComponents<Probe>(true).empty());
    EXPECT_EQ(eager.findComponents<Probe>(true).size(), 4u);
    EXPECT_FALSE(eager.findByPath("Levels/Level_1")->contentPending());

    eager.findByPath("Levels/Level_1")->setActive(true);
    level->setActive(true);
    EXPECT_FALSE(level->contentPending());
    EXPECT_TRUE(level->activeInHierarchy());
    const std::string built = dump(*lazy.findByPath("Levels"));
    EXPECT_EQ(built, dump(*eager.findByPath("Levels")));
    // The references really point somewhere: inside the level, into the scene, and the
    // placement's own into the level.
    EXPECT_NE(built.find("n=1 other=/Levels/Level_1/StartPoint peer=/Levels/Level_1/Rings/Ring"), std::string::npos);
    EXPECT_NE(built.find("n=2 other=/Hud/Timer"), std::string::npos);
    EXPECT_NE(built.find("n=3 other=/Hud/Timer peer=/Levels/Level_1/Rings/Ring"), std::string::npos);
    EXPECT_EQ(lazy.findComponents<Probe>().size(), 4u);
}

TEST_F(LevelFiles, LookingInsideAnInactiveLevelBuildsItAndLeavesItInactive) {
    using Look = std::function<bool(World&)>;
    const std::vector<std::pair<const char*, Look>> looks = {
        {"a path into it", [](World& w) { return w.findByPath("Levels/Level_1/StartPoint") != nullptr; }},
        {"its children", [](World& w) { return w.findByPath("Levels/Level_1")->childCount() == 2; }},
        {"its components", [](World& w) { return w.findByPath("Levels/Level_1")->component<Probe>() != nullptr; }},
        {"a child added", [](World& w) {
             w.createObject("Extra", w.findByPath("Levels/Level_1"));
             return w.findByPath("Levels/Level_1")->child(2).name() == "Extra";
         }},
    };
    for (const auto& [what, look] : looks) {
        SCOPED_TRACE(what);
        data::AssetLibrary lib(root);
        World w;
        w.provide(&lib);
        ASSERT_TRUE(lib.loadScene(w, 0));
        EXPECT_TRUE(w.findByPath("Levels/Level_1")->contentPending());
        EXPECT_TRUE(look(w));
        SceneObject* level = w.findByPath("Levels/Level_1");
        EXPECT_FALSE(level->contentPending());
        EXPECT_FALSE(level->activeInHierarchy());
        EXPECT_TRUE(w.findComponents<Probe>().empty());
        EXPECT_EQ(w.findComponents<Probe>(true).size(), 4u);
    }
}

TEST_F(LevelFiles, ABrokenLevelIsReportedWhenItIsBuiltAndTheSceneGoesOn) {
    // The top of the file reads well, the tree below it does not.
    write("levels/lvl.json", R"({"name": "Lvl", "active": true, "children": [{"name": "A", "position": [1,, 2]}]})");
    data::AssetLibrary lib(root);
    World w;
    w.provide(&lib);
    ASSERT_TRUE(lib.loadScene(w, 0));
    log::startCapture();
    SceneObject* level = w.findByPath("Levels/Level_1");
    level->setActive(true);
    auto errors = log::captured(log::Level::Error);
    log::stopCapture();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("lvl.json: not valid JSON"), std::string::npos) << errors.front();
    bool named = false;
    for (const auto& e : errors) named = named || e.find("'Level_1' is left empty") != std::string::npos;
    EXPECT_TRUE(named);
    // The placeholder is there and live, empty; the rest of the scene is untouched.
    EXPECT_TRUE(level->activeInHierarchy());
    EXPECT_EQ(level->childCount(), 0u);
    EXPECT_NE(w.findByPath("Hud/Timer"), nullptr);
    // The checker builds every level at once and finds the fault without activating anything.
    data::AssetLibrary fresh(root);
    auto found = fresh.checkAll();
    bool checked = false;
    for (const auto& e : found) checked = checked || e.find("lvl.json: not valid JSON") != std::string::npos;
    EXPECT_TRUE(checked);
}

TEST_F(LevelFiles, ErrorsInsideADeferredLevelNameThePlacementAndThePlace) {
    write("levels/lvl.json", R"({"name": "Lvl", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    data::AssetLibrary lib(root);
    World w;
    w.provide(&lib);
    ASSERT_TRUE(lib.loadScene(w, 0));
    log::startCapture();
    w.findByPath("Levels/Level_1")->setActive(true);
    EXPECT_TRUE(log::capturedContains(
        "scenes/main.json: /objects/1/children/0: template lvl: /children/0/components/0/type: unknown component type 'Nope'"));
    log::stopCapture();
    EXPECT_NE(w.findByPath("Levels/Level_1/A"), nullptr);
}

// The ids a run hands out, relative to a pool with no free slots: a fresh slot has generation
// 1, a reused one more, so reserving until a fresh one comes empties the free list.
struct IdTrace {
    std::vector<ObjectId> held;
    ObjectId base;
    IdTrace() {
        do held.push_back(base = ObjectRegistry::reserve());
        while (base.generation != 1);
    }
    ~IdTrace() {
        for (auto it = held.rbegin(); it != held.rend(); ++it) ObjectRegistry::retire(*it);
    }
    std::string of(const Identified& thing) const {
        return std::to_string(int(thing.id().index) - int(base.index)) + "." + std::to_string(thing.id().generation);
    }
};

TEST_F(LevelFiles, ALevelBuiltLaterHasTheIdsItWouldHaveHadBuiltAtOnce) {
    // Things kept by id (the physics world orders new colliders by it) then come in the same
    // order. Traced: what a load, a later object, the level's build and the reuse of the
    // slots of a destroyed level (built or not) hand out.
    auto run = [this](bool defer, bool activate) {
        IdTrace trace;
        std::string out;
        {
            data::AssetLibrary lib(root);
            lib.deferInactiveLevels(defer);
            World w;
            w.provide(&lib);
            EXPECT_TRUE(lib.loadScene(w, 0));
            out += "later " + trace.of(w.createObject("Later")) + "\n";
            SceneObject* level = w.findByPath("Levels/Level_1");
            if (activate) {
                level->setActive(true);
                w.forEachObject([&](SceneObject& o) {
                    out += o.name() + " " + trace.of(o);
                    for (const auto& c : o.components()) out += " " + trace.of(*c);
                    out += "\n";
                });
            }
            w.destroy(*level);
            for (int i = 0; i < 6; ++i) out += "reused " + trace.of(w.createObject("New")) + "\n";
        }
        return out;
    };
    for (const bool activate : {true, false}) {
        SCOPED_TRACE(activate ? "built" : "never built");
        const std::string eager = run(false, activate);
        EXPECT_EQ(run(true, activate), eager);
        if (activate) {
            EXPECT_NE(eager.find("Ring "), std::string::npos) << eager;
        }
    }
}

TEST(FileOutline, TheRootsOwnValuesAreReadAndTheTreeSkipped) {
    struct Case {
        const char* text;
        const char* head;  // nullptr: not plainly readable
    };
    const Case cases[] = {
        {R"({"name": "L", "children": [{"a": "]}\"{["}, {"b": [1, 2]}], "active": false, "position": [1, 2, 3]})",
         R"({"active":false,"name":"L","position":[1,2,3]})"},
        {R"(  {"components": [], "x": {"y": [true, null]}}  )", R"({"x":{"y":[true,null]}})"},
        {R"({})", R"({})"},
        {R"({"name": "L", "children": [1, 2})", nullptr},        // brackets of the wrong kind
        {R"({"name": "L", "children": ["open])", nullptr},       // a text never closed
        {R"({"name": "L"} trailing)", nullptr},
        {R"({"na\"me": "L"})", nullptr},                          // an escaped key
        {R"({"name": tru, "children": []})", nullptr},           // a kept value that does not parse
        {R"({"template": "nowhere"})", nullptr},                 // a template of unknown shape
        {R"([1, 2])", nullptr},
    };
    data::ShapeSources sources{[](const std::string&) -> const data::TreeShape* { return nullptr; },
                               [](std::string_view) { return true; }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto outline = data::readFileOutline(c.text, sources);
        if (!c.head) {
            EXPECT_FALSE(outline.has_value());
        } else {
            ASSERT_TRUE(outline.has_value());
            EXPECT_EQ(outline->head.dump(), c.head);
        }
    }
}

TEST(FileOutline, TheShapeNumbersWhatABuildMakesInItsOrder) {
    // A placed template's tree comes first, then the object's own components (those of a known
    // type), then its children; destroying ends children first, then components, the object.
    data::TreeShape prop;  // a template: root 0 with one component 1
    prop.count = 2;
    prop.components = {1};
    data::ShapeSources sources{[&](const std::string& n) { return n == "prop" ? &prop : nullptr; },
                               [](std::string_view type) { return type != "Unknown"; }};
    auto outline = data::readFileOutline(R"({"children": [
        {"template": "prop", "components": [{"type": "A"}, {"type": "Unknown"}]},
        {"name": "B", "children": [{"name": "C"}], "components": [{"x": 1, "type": "A"}]}],
      "components": [{"type": "A"}]})", sources);
    ASSERT_TRUE(outline.has_value());
    // 0 root, 1 its component, 2 prop's root, 3 prop's component, 4 the placement's own
    // component, 5 B, 6 B's component, 7 C.
    EXPECT_EQ(outline->shape.count, 8u);
    EXPECT_EQ(outline->shape.destroyOrder(), (std::vector<std::uint32_t>{3, 4, 2, 7, 6, 5, 1, 0}));
}

}  // namespace
}  // namespace sky::test
