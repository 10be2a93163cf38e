#include "app/runtime/runtime.h"
#include "app/runtime/systems.h"

namespace sky {

RuntimeSystems::RuntimeSystems(Runtime& r) : runtime(r) {}
RuntimeSystems::~RuntimeSystems() = default;

std::unique_ptr<RuntimeSystems> createSystems(Runtime& runtime) {
    return std::make_unique<RuntimeSystems>(runtime);
}

void feedInput(RuntimeSystems&, const std::vector<InputEvent>&) {}

}  // namespace sky
