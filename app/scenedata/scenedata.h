// Scene data: JSON scenes, templates and levels under assets/, built into the World.
//
// An object in a file:
//   { "name": "Pause", "id": "pause", "tag": "Interface", "active": false,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Text", "text": "Paused" } ],
//     "children": [ ... ] }
// An object may instead name a template ({"template": "plane_0", "name": ..., transform});
// the template's tree is built in its own context and put there.
// References: "#id" names an object of the same file, "A/B" a path from the file's roots,
// "/A/B" a path in the live scene.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/scenedata/file_outline.h"
#include "app/scenedata/registry.h"

namespace sky::data {

class AssetLibrary {
public:
    /// The asset folder (the one holding scenes/, templates/, levels/...).
    explicit AssetLibrary(std::filesystem::path root);
    ~AssetLibrary();

    const std::filesystem::path& root() const { return root_; }
    /// A path from data, kept inside the asset folder; empty when it would leave it.
    std::filesystem::path resolve(std::string_view relative) const;
    bool assetExists(std::string_view relative) const;

    /// Parsed template tree (templates/<name>.json, else levels/<name>.json); nullptr with a
    /// logged error when missing or broken.
    const Json* templateTree(const std::string& name);
    bool templateExists(const std::string& name) const;

    /// Whether parsed scene, template and level files stay in memory after the scene load that
    /// read them (the default). A window sets false: the parsed files of a scene with every
    /// level in it come to several times their size on disk, and a template the running scene
    /// instantiates later is read again once and kept until the next load.
    void keepParsedTemplates(bool keep) { keepParsedTemplates_ = keep; }
    /// For a program about to end: the parsed files are left to the end of the process, which
    /// takes their memory back at once, instead of being freed node by node (a tenth of a
    /// headless level run). They stay reachable, so leak checkers see them as in use.
    void leaveParsedFilesToExit();

    /// Whether an inactive placement of a level file (levels/<name>.json) is built only when
    /// it first goes live or something asks for its children or components (the default; see
    /// PendingContent). Until then it holds its name, tag, activity and transform, read from
    /// the top of the file. The gameplay scene places every level and runs one, so only that
    /// one is parsed and built. A placement that has children of its own or whose components
    /// name "#ids" of its file is built at once, as is everything when this is off.
    void deferInactiveLevels(bool defer) { deferLevels_ = defer; }

    /// Scene files by build index, from scenes/scenes.json.
    std::vector<std::string> sceneFiles() const;
    /// Clears nothing: builds scene `index` into the world (used as the world's loader).
    bool loadScene(World& world, int index);
    /// Why the last loadScene() failed: its file (relative to the asset folder) and every
    /// error, "FILE: /pointer: what"; empty after a load that succeeded.
    const std::string& lastSceneFile() const { return lastSceneFile_; }
    const std::vector<std::string>& lastSceneErrors() const { return lastSceneErrors_; }

    /// Builds a template at a position and rotation, optionally under a parent. The copy is
    /// live (its created events have run) when this returns; nullptr on error.
    SceneObject* instantiate(World& world, const TemplateRef& ref, const glm::vec3& pos,
                             const glm::quat& rot, SceneObject* parent = nullptr);

    /// Builds one object tree from JSON, detached, collecting errors in ctx. The caller runs
    /// ctx.runFixups() and attaches the result.
    SceneObject* buildTree(World& world, const Json& node, LoadContext& ctx,
                           const std::string& pointer, int depth = 0);

    /// Loads every scene, template and level into a scratch world and checks it; returns
    /// every error ("file: /pointer: message"). Invariant checks registered by the game run
    /// on the loaded scenes too.
    std::vector<std::string> checkAll();
    using Checker = std::function<void(World&, int sceneIndex, std::vector<std::string>& errors)>;
    static void addChecker(Checker checker);
    /// Prepares each scratch world of checkAll() the way the program's world is prepared
    /// (physics, for example); what it returns is released before that world goes.
    using ScratchSetup = std::function<std::shared_ptr<void>(World&)>;
    void setScratchSetup(ScratchSetup setup) { scratchSetup_ = std::move(setup); }

private:
    class DeferredLevel;
    bool readText(const std::filesystem::path& path, std::string& text, std::string& error) const;
    bool loadFile(const std::filesystem::path& path, Json& out, std::string& error) const;
    struct Outline;
    /// What a level file placed by `node` is outlined by, when the placement may be left
    /// unbuilt; nullptr when it is to be built at once.
    const Outline* deferrableOutline(const Json& node, const std::string& name);
    /// The tree a template's build makes (see TreeShape); nullptr when it cannot be told.
    const TreeShape* templateShape(const std::string& name);
    std::optional<FileOutline> readOutline(const std::string& relative);
    void buildDeferred(SceneObject& obj, DeferredLevel& level);
    /// Drops a level file's parsed tree once it is built, when parsed files are not kept.
    void dropBuiltLevelFile(const std::string& name);
    void buildChildren(World& world, SceneObject& obj, const Json& node, LoadContext& ctx,
                       const std::string& pointer, int depth);
    void configure(LoadContext& ctx) const;
    SceneObject* buildNode(World& world, const Json& node, LoadContext& ctx, const std::string& pointer,
                           int depth);
    bool buildComponents(SceneObject& obj, const Json& list, LoadContext& ctx,
                         const std::string& pointer);
    /// Names the cycle ("template a → b → a") when `name` is already being built; empty
    /// otherwise.
    std::string templateCycle(const std::string& name) const;
    std::filesystem::path root_;
    std::filesystem::path normalRoot_;  // root_ in normal form, made once
    ScratchSetup scratchSetup_;
    // The templates being built right now, outermost first: one met again closes a cycle.
    std::vector<std::string> building_;
    std::string lastSceneFile_;
    std::vector<std::string> lastSceneErrors_;
    std::map<std::string, Json, std::less<>> templates_;
    // Scene files as parsed, each read once per library: the menu and the gameplay scene are
    // loaded again and again in a session. A file that failed to parse is read again. Dropped
    // with the templates when parsed files are not kept.
    std::map<std::string, Json, std::less<>> scenes_;
    mutable std::vector<std::string> sceneList_;
    mutable bool sceneListRead_ = false;
    // Asset names found to exist (a scene load asks for the same mesh names many times).
    mutable std::set<std::string, std::less<>> existing_;
    bool keepParsedTemplates_ = true;
    bool deferLevels_ = true;
    // The scene file being loaded: a level built while the file's references are resolved
    // belongs to that file's build, its errors to that file's list.
    LoadContext* loading_ = nullptr;
    // Level files' root values and tree shapes (null: not plainly readable), and the shapes
    // of the templates they place, read once each.
    std::map<std::string, std::unique_ptr<Outline>, std::less<>> outlines_;
    std::map<std::string, std::optional<TreeShape>, std::less<>> shapes_;
    std::map<std::string, std::string, std::less<>> brokenTemplates_;
};

}  // namespace sky::data

namespace sky {
/// Instantiates a template through the world's asset library (the usual way game code
/// spawns things); nullptr with a logged error when the template or the library is missing.
inline SceneObject* instantiate(World& world, const data::TemplateRef& ref, const glm::vec3& pos,
                                const glm::quat& rot, SceneObject* parent = nullptr) {
    auto* lib = world.service<data::AssetLibrary>();
    if (!lib) {
        log::error("no asset library: cannot instantiate '" + ref.name + "'");
        return nullptr;
    }
    return lib->instantiate(world, ref, pos, rot, parent);
}
}  // namespace sky
