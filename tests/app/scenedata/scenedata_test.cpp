// Scene files: fields, references and events are bound at load time, and every error names
// the file, the JSON pointer and what was expected.
#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace sky::test
