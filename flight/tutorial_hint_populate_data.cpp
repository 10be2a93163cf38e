/*
 * Shows hints from a list in a text widget on the same object, changing them at intervals.
 * Starting the component launches one sequence, which picks an index, displays it and remembers it
 * so that the next pick differs.
 */
#include "flight/tutorial_hint_populate_data.h"

#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

void Hint_Populate_Data::onStart() {
    if (!enableHints) return;
    // No index equals -1, so the first draw may give any hint.
    previousHint = -1;
    startSequence(rotateHints());
}

// Needs a non-empty list, which rotateHints checks first. With three hints and 1 shown last, a
// draw of 1 is repeated until 0 or 2 comes up.
int Hint_Populate_Data::drawHint() {
    const int n = static_cast<int>(hint_data.size());
    int drawn = world().random().range(0, n);
    // With a single hint there is nothing else to draw: it is shown again rather than
    // redrawn for ever.
    while (n > 1 && drawn == previousHint) drawn = world().random().range(0, n);
    return drawn;
}

sky::Sequence Hint_Populate_Data::rotateHints() {
    for (;;) {
        // Checked on each round, before any draw. Ending here stops the rotation for good, since
        // only onStart begins it.
        if (hint_data.empty()) {
            sky::log::warn("Hint_Populate_Data on '" + object().name() + "': hint_data is empty");
            co_return;
        }
        auto* text = object().component<sky::ui::Text>();
        if (!text) {
            sky::log::error("Hint_Populate_Data on '" + object().name() + "': no text widget");
            co_return;
        }
        display_hintNumber = drawHint();
        text->setText("Hint: " + hint_data[static_cast<std::size_t>(display_hintNumber)]);
        previousHint = display_hintNumber;
        if (hint_data.size() == 1) co_return;  // one hint stays up; nothing to rotate
        co_await sky::waitSeconds(kHintSeconds);
    }
}

SKY_REGISTER_COMPONENT(Hint_Populate_Data, [](sky::data::TypeBuilder<Hint_Populate_Data>& t) {
    t.field("hint_data", &Hint_Populate_Data::hint_data);
    t.field("display_hintNumber", &Hint_Populate_Data::display_hintNumber);
    t.field("previousHint", &Hint_Populate_Data::previousHint);
});
