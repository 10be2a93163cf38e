/*
 * Puts a random hint on the text widget of its own object and replaces it after each wait, in a
 * sequence started by onStart, so no per-frame update is needed. drawHint compares its draw with
 * previousHint, which rotateHints moves on only after the new text is set.
 */
#include "flight/hint_rotator.h"

#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

void HintRotator::onStart() {
    if (!enableHints) return;
    // No index equals -1, so the first draw may pick any hint; this also replaces a value loaded
    // from scene data.
    previousHint = -1;
    startSequence(rotateHints());
}

int HintRotator::drawHint() {
    const int n = static_cast<int>(hints.size());
    int drawn = world().random().range(0, n);
    // With a single hint there is nothing else to draw: it is shown again rather than
    // redrawn for ever.
    while (n > 1 && drawn == previousHint) drawn = world().random().range(0, n);
    return drawn;
}

sky::Sequence HintRotator::rotateHints() {
    for (;;) {
        // Tested before drawHint, which would have no valid index to give for an empty list.
        if (hints.empty()) {
            sky::log::warn("Hint_Populate_Data on '" + object().name() + "': hint_data is empty");
            co_return;
        }
        auto* text = object().component<sky::ui::Text>();
        if (!text) {
            sky::log::error("Hint_Populate_Data on '" + object().name() + "': no text widget");
            co_return;
        }
        shownHint = drawHint();
        text->setText("Hint: " + hints[static_cast<std::size_t>(shownHint)]);
        previousHint = shownHint;
        if (hints.size() == 1) co_return;  // one hint stays up; nothing to rotate
        co_await sky::waitSeconds(kHintSeconds);
    }
}

SKY_REGISTER_COMPONENT(HintRotator, [](sky::data::TypeBuilder<HintRotator>& t) {
    t.field("hints", &HintRotator::hints);
    t.field("shownHint", &HintRotator::shownHint);
    t.field("previousHint", &HintRotator::previousHint);
});
