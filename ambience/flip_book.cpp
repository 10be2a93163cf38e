#include "ambience/flip_book.h"

#include "app/scenedata/registry.h"

void FlipBook::onStart() {
    frames.clear();
    for (sky::SceneObject* c : object().children()) frames.emplace_back(c);
    startSequence(flip());
}

sky::Sequence FlipBook::flip() {
    std::size_t i = 1;
    for (;;) {
        if (object().childCount() < i) co_return;
        co_await sky::waitSeconds(kStepSeconds);
        const std::size_t n = object().childCount();
        if (n < i) co_return;  // children were removed while waiting
        if (i == n) {
            object().child(i - 1).setActive(false);
            i = 1;
            co_await sky::nextFrame();
        }
        // A single child has no second picture to turn to: hidden once, the book is closed.
        if (i >= object().childCount()) co_return;
        object().child(i).setActive(true);
        object().child(i - 1).setActive(false);
        ++i;
    }
}

SKY_REGISTER_COMPONENT(FlipBook, [](sky::data::TypeBuilder<FlipBook>& t) {
    t.field("frames", &FlipBook::frames);
});
