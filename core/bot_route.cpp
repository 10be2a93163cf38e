/*
 * Finds the scene path of a control for the bots: a key in the route files gives one path or a
 * list of candidates, and the number passed in is filled into it. Both files merge into one table,
 * cached per asset folder for the life of the process. The object and shown queries build on the
 * path lookup, so they share its choice among candidates and its empty result for an unknown key.
 */
#include "core/bot_route.h"

#include <fstream>
#include <map>
#include <vector>

#include "app/scenedata/scenedata.h"

namespace sky::bot {
namespace {

using data::Json;

Json loadRoutes(const data::AssetLibrary& assets) {
    Json route = Json::object();
    for (const char* name : {"bots/menu_route.json", "bots/gameplay_route.json"}) {
        std::ifstream in(assets.resolve(name));
        if (!in) {
            log::warn(std::string("bot route missing: ") + name);
            continue;
        }
        try {
            // Parsing finishes before any key is copied, so a malformed file adds nothing and the
            // other still counts. A key present in both takes the gameplay route's value, as that
            // file is read last.
            Json j = Json::parse(in);
            for (auto it = j.begin(); it != j.end(); ++it) route[it.key()] = it.value();
        } catch (const Json::exception& e) {
            log::error(std::string(name) + ": not valid JSON: " + e.what());
        }
    }
    return route;
}

// Read once per asset folder. The bots ask several times a frame: the last library asked and
// its folder are remembered, so a repeated ask makes no path.
const Json& routes(World& world) {
    static const Json none = Json::object();
    static std::map<std::string, Json> loaded;
    static const data::AssetLibrary* lastAssets = nullptr;
    static std::filesystem::path lastRoot;
    static const Json* lastRoutes = nullptr;
    auto* assets = world.service<data::AssetLibrary>();
    if (!assets) {
        log::error("bot: no asset library to read the routes from");
        return none;
    }
    // The folder is compared as well as the pointer, so a library whose root has changed does not
    // get the old routes.
    if (assets == lastAssets && assets->root().native() == lastRoot.native()) return *lastRoutes;
    std::string folder = assets->resolve("bots").string();
    auto it = loaded.find(folder);
    // An empty result is kept too, so a missing file is not looked for again. Map nodes do not
    // move on insertion, which keeps lastRoutes valid as folders are added.
    if (it == loaded.end()) it = loaded.emplace(folder, loadRoutes(*assets)).first;
    lastAssets = assets;
    lastRoot = assets->root();
    lastRoutes = &it->second;
    return it->second;
}

}  // namespace

namespace {

std::string fill(std::string p, int n) {
    for (const char* token : {"{N}", "{P}"}) {
        // Replaces the first of each token, both with the same number: "Level{N}" with 2 becomes
        // "Level2". The 3 is the token's length.
        auto at = p.find(token);
        if (at != std::string::npos) p.replace(at, 3, std::to_string(n));
    }
    return p;
}

}  // namespace

// A list names the places one control may be in: the first shown is the one on screen, else
// the first that exists, else the first.
std::string routePath(World& world, const std::string& key, int n) {
    const Json& route = routes(world);
    if (!route.contains(key)) return {};
    const Json& v = route[key];
    // A single path is returned without looking whether it exists.
    if (v.is_string()) return fill(v.get<std::string>(), n);
    if (!v.is_array()) return {};
    std::vector<std::string> paths;
    for (const Json& p : v) {
        if (p.is_string()) paths.push_back(fill(p.get<std::string>(), n));
    }
    for (const auto& p : paths) {
        if (SceneObject* o = world.findByPath(p); o && o->activeInHierarchy()) return p;
    }
    for (const auto& p : paths) {
        if (world.findByPath(p)) return p;
    }
    return paths.empty() ? std::string() : paths.front();
}

int routeNumber(World& world, const std::string& key, int fallback) {
    const Json& route = routes(world);
    // A value written as 2.0 is not an integer to the JSON library and yields the fallback.
    return route.contains(key) && route[key].is_number_integer() ? route[key].get<int>() : fallback;
}

SceneObject* routeObject(World& world, const std::string& key, int n) {
    std::string p = routePath(world, key, n);
    return p.empty() ? nullptr : world.findByPath(p);
}

bool routeShown(World& world, const std::string& key, int n) {
    SceneObject* o = routeObject(world, key, n);
    return o && o->activeInHierarchy();
}

}  // namespace sky::bot
