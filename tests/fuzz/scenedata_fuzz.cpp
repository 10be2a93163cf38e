// Fuzzes the scene-data loader: any byte string is parsed as JSON and, when it parses, built
// as an object tree and attached to a scratch world. Bad data must produce errors, never a
// crash, a hang or a leak.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/runtime/platform_components.h"
#include "app/scenedata/scenedata.h"

namespace {

sky::data::AssetLibrary& library() {
    static sky::data::AssetLibrary lib(std::getenv("SKY_FUZZ_ASSETS") ? std::getenv("SKY_FUZZ_ASSETS") : "assets");
    return lib;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::log::setQuiet(true);
    sky::log::setMinLevel(sky::log::Level::Error);
    sky::registerPlatformComponents(sky::data::Registry::instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = sky::data::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    sky::World world;
    world.provide(&library());
    sky::data::LoadContext ctx("fuzz input");
    ctx.setWorld(&world);
    if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
        for (const auto& node : json["objects"]) {
            if (sky::SceneObject* o = library().buildTree(world, node, ctx, "/objects")) {
                ctx.setRoot(o);
                ctx.runFixups();
                world.attach(*o);
            }
        }
    } else if (sky::SceneObject* o = library().buildTree(world, json, ctx, "")) {
        ctx.setRoot(o);
        ctx.runFixups();
        world.attach(*o);
    }
    world.frame(1.0 / 60);
    return 0;
}
