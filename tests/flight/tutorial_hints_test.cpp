/*
 * Checks that the hint label is left alone while hints are off, and that otherwise it changes at
 * random without showing one hint twice running. The fixture builds a label with a rotator, and
 * watch turns the frames into a list of text changes for the tests to compare. The switch is a
 * static that outlives each test, so tests set it before building the rotator and TearDown clears
 * it.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/ui.h"
#include "flight/hint_rotator.h"

namespace {

class Hints : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        world.random().seed(3);
    }
    void TearDown() override {
        HintRotator::enableHints = false;
        sky::log::setQuiet(false);
    }
    HintRotator& hints(std::vector<std::string> texts) {
        sky::SceneObject& o = world.createDetached("Hint Text");
        text = &o.addComponent<sky::ui::Text>();
        // A recognisable starting text lets a test tell a label never written to from one showing
        // a hint.
        text->setText("(scene text)");
        auto& h = o.addComponent<HintRotator>();
        h.hints = std::move(texts);
        world.attach(o);
        return h;
    }
    /// The texts shown over `seconds`, one entry per change.
    std::vector<std::string> watch(double seconds) {
        std::vector<std::string> shown;
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            world.frame(0.02);
            // Equal neighbours are merged, so a hint drawn twice running appears as a shorter
            // list, not as a double entry.
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        }
        return shown;
    }

    sky::World world;
    sky::ui::Text* text = nullptr;
};

TEST_F(Hints, OffUnlessSwitchedOn) {
    hints({"Fly low", "Brake early"});
    EXPECT_EQ(watch(5), std::vector<std::string>{"(scene text)"});
}

TEST_F(Hints, ThreeHintsNeverRepeatOneInARow) {
    HintRotator::enableHints = true;
    HintRotator& h = hints({"A", "B", "C"});
    const auto shown = watch(120);
    // A new hint every 2 s: about 60 changes, all with the prefix, none twice in a row.
    EXPECT_GE(shown.size(), 58u);
    // In 120 s there are about 60 draws; if repeats were allowed among three hints, a third would
    // be merged and only about 40 entries would remain.
    EXPECT_LE(shown.size(), 61u);
    std::set<std::string> seen(shown.begin(), shown.end());
    EXPECT_EQ(seen, (std::set<std::string>{"Hint: A", "Hint: B", "Hint: C"}));
    EXPECT_EQ(h.previousHint, h.shownHint);
}

TEST_F(Hints, TwoHintsAlternate) {
    HintRotator::enableHints = true;
    hints({"A", "B"});
    const auto shown = watch(20);
    ASSERT_GE(shown.size(), 9u);
    // With two hints and no repeats, each entry must equal the one two places before it.
    for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 2]);
}

struct FewCase {
    std::vector<std::string> texts;
    std::string shown;
    const char* logged;
};

class FewHints : public Hints, public ::testing::WithParamInterface<FewCase> {};

// Fewer than two hints cannot rotate: the game must not hang trying to draw another.
TEST_P(FewHints, DoNotHang) {
    const FewCase& c = GetParam();
    HintRotator::enableHints = true;
    // Capture starts before the rotator exists, so a message from its first frame is caught too.
    sky::log::startCapture();
    hints(c.texts);
    EXPECT_EQ(watch(6), std::vector<std::string>{c.shown});
    if (c.logged) {
        EXPECT_TRUE(sky::log::capturedContains(c.logged));
    }
    sky::log::stopCapture();
}

INSTANTIATE_TEST_SUITE_P(Table, FewHints,
                         ::testing::Values(FewCase{{}, "(scene text)", "hint_data is empty"},
                                           FewCase{{"Only"}, "Hint: Only", nullptr}));

}  // namespace
