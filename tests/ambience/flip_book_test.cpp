#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambience/flip_book.h"
#include "tests/ambience/ambience_world.h"

using sky::test::AmbienceWorld;

namespace {

struct Change {
    double time;
    std::string shown;  // indices of the active children, e.g. "02"
};

std::string shownChildren(const sky::SceneObject& book) {
    std::string s;
    for (std::size_t i = 0; i < book.childCount(); ++i) {
        if (book.child(i).activeSelf()) s += std::to_string(i);
    }
    return s;
}

// A flip-book whose child 0 is shown, as the scene has it, and the others hidden.
sky::SceneObject& flipBook(AmbienceWorld& w, int children) {
    sky::SceneObject& book = w.world.createDetached("Book");
    for (int i = 0; i < children; ++i) {
        sky::SceneObject& c = w.world.createDetached("Frame " + std::to_string(i));
        c.setParent(&book);
        c.setActive(i == 0);
    }
    book.addComponent<FlipBook>();
    w.world.attach(book);
    return book;
}

std::vector<Change> record(AmbienceWorld& w, const sky::SceneObject& book, double until) {
    std::vector<Change> changes{{0, shownChildren(book)}};
    while (w.world.time().time < until) {
        w.step();
        std::string now = shownChildren(book);
        if (now != changes.back().shown) changes.push_back({w.world.time().time, now});
    }
    return changes;
}

TEST(FlipBook, ThreeChildrenCycleOneAndTwoWithAnEmptyFrameBetween) {
    AmbienceWorld w;
    sky::SceneObject& book = flipBook(w, 3);
    const auto changes = record(w, book, 3.3);

    // What is shown after each change, and how long after the previous change it came.
    const double frame = sky::Time::kFixedStep;
    const std::vector<Change> expected = {
        {0, "0"},   {0.5, "1"}, {0.5, "2"},   {0.5, ""}, {frame, "1"},
        {0.5, "2"}, {0.5, ""},  {frame, "1"}, {0.5, "2"},
    };
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].shown, expected[i].shown) << "change " << i;
        if (i == 0) continue;
        const double gap = changes[i].time - changes[i - 1].time;
        if (expected[i].time == frame) {
            EXPECT_NEAR(gap, frame, 1e-9) << "exactly one frame with nothing shown, change " << i;
        } else {
            // Half a second, to within the frame the book starts on.
            EXPECT_NEAR(gap, expected[i].time, frame * 1.25) << "change " << i;
        }
    }
    ASSERT_EQ(book.component<FlipBook>()->frames.size(), 3u);
}

struct FewChildren {
    int children;
    std::string shownAfter;  // after 3 s
    std::size_t changes;     // changes seen, the starting state included
};

class ActiveDeactiveFbxFew : public ::testing::TestWithParam<FewChildren> {};

TEST_P(ActiveDeactiveFbxFew, EndsQuietly) {
    const FewChildren c = GetParam();
    AmbienceWorld w;
    sky::log::startCapture();
    sky::SceneObject& book = flipBook(w, c.children);
    const auto changes = record(w, book, 3.0);
    EXPECT_EQ(shownChildren(book), c.shownAfter);
    EXPECT_EQ(changes.size(), c.changes);
    for (const auto& line : sky::log::captured()) EXPECT_EQ(line.find("threw"), std::string::npos) << line;
    sky::log::stopCapture();
}

INSTANTIATE_TEST_SUITE_P(Table, ActiveDeactiveFbxFew,
                         ::testing::Values(FewChildren{0, "", 1},
                                           // the only picture is hidden after 0.5 s for good
                                           FewChildren{1, "", 2}));

}  // namespace
