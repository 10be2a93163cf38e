/*
 * Checks the dialog that splits a fare into two parts, offers them on four coin buttons among
 * decoys and accepts or rejects the sum tapped. buildDialog() wires a closed dialog by hand on top
 * of the shared level; open() activates it, and that activation draws the values. Taps then go
 * straight to tapCoin() and collect() settles the attempt, without input events. Because the draw
 * decides which button holds which value, tests find their buttons by reading the labels.
 */
#include <string>
#include <vector>

#include "ground/fare_dialog_switch.h"
#include "ground/fare_dialog.h"
#include "tests/ground/ground_level_fixture.h"

namespace {

class FareTest : public GroundLevelFixture {
protected:
    /// Builds the level with this fare for it and the (closed) fare dialog.
    void buildDialog(int fare) {
        // Comes first because it creates the wallet whose reward is changed on the next line.
        build(LevelConfig{});
        wallet->levelRewards[kLevel - 1] = fare;
        dialog = &world.createObject("FareDialog");
        fare_ = &dialog->addComponent<FareDialog>();
        sky::SceneObject& due = world.createObject("RequiedCoins", dialog);
        dueText = &world.createObject("Value", &due).addComponent<sky::ui::Text>();
        fare_->requiredCoins = &due;
        // The three lists are filled in step, so one index means the same button in each of them.
        // Buttons 0 and 1 form the first pair, 2 and 3 the second.
        for (int i = 0; i < 4; ++i) {
            sky::SceneObject& b = world.createObject("Coin" + std::to_string(i), dialog);
            buttons.push_back(&b.addComponent<sky::ui::Button>());
            texts.push_back(&world.createObject("Value", &b).addComponent<sky::ui::Text>());
            fare_->coinButtons.push_back(&b);
        }
        sum = &world.createObject("Sum", dialog).addComponent<sky::ui::Text>();
        fare_->sumText = sum;
        error = &world.createObject("Error", dialog);
        error->setActive(false);
        fare_->errorMessage = error;
        // Left closed once everything is wired, so that open() is a real change from inactive to
        // active and triggers the draw.
        dialog->setActive(false);
    }
    void open() { dialog->setActive(true); }
    // Handles negative decoys, but throws on a label that is not a number.
    int value(int button) { return std::stoi(texts[static_cast<std::size_t>(button)]->text); }
    void tap(int button) { fare_->tapCoin(&texts[static_cast<std::size_t>(button)]->object()); }
    /// Index of the button showing `v` among a and b (a first), -1 when neither does.
    int showing(int v, int a, int b) { return value(a) == v ? a : value(b) == v ? b : -1; }
    // Frames keep their full length here while the dialog slows the game clock, so these seconds
    // pass as real ones.
    void runReal(double seconds) { run(seconds); }

    sky::SceneObject* dialog = nullptr;
    FareDialog* fare_ = nullptr;
    sky::ui::Text* dueText = nullptr;
    std::vector<sky::ui::Button*> buttons;
    std::vector<sky::ui::Text*> texts;
    sky::ui::Text* sum = nullptr;
    sky::SceneObject* error = nullptr;
};

struct DrawCase {
    int fare;
    unsigned seed;
};

class FareDrawTest : public FareTest, public ::testing::WithParamInterface<DrawCase> {};

// The four labels follow the draws exactly: a correct value in each pair, the decoy of the
// first pair 5 to 9 below firstPart (r = 0) or secondPart (r = 1), the decoy of the second
// pair 5 to 9 below firstPart (c = 10) or secondPart (c = 11).
TEST_P(FareDrawTest, ValuesAndDecoysFollowTheDraws) {
    buildDialog(GetParam().fare);
    // The seed has to be set after the level is built and before open(), since opening consumes
    // the random numbers.
    world.random().seed(GetParam().seed);
    open();
    const int f = GetParam().fare;
    EXPECT_EQ(fare_->fare, f);
    EXPECT_EQ(dueText->text, std::to_string(f));
    const int v0 = fare_->firstPart, v1 = fare_->secondPart;
    EXPECT_EQ(v0 + v1, f);
    // Integer division sets the bounds: a fare of 100 gives a firstPart from 25 to 74. For a fare
    // of 1 both bounds are 0, the range is empty and firstPart is the lower bound.
    if (f / 4 < f * 3 / 4) {
        EXPECT_GE(v0, f / 4);
        EXPECT_LT(v0, f * 3 / 4);
    } else {
        EXPECT_EQ(v0, f / 4);
    }
    auto inDecoyRange = [](int decoy, int below) { return decoy >= below - 9 && decoy <= below - 5; };
    // Matching firstPart alone would not settle the order. With parts 47 and 53 a decoy of
    // secondPart may be 44 to 48, so both labels can read 47; the range check then fails for
    // button 1 and the swapped order is tested instead.
    if (value(0) == v0 && inDecoyRange(value(1), v0)) {
        SUCCEED();
    } else {
        EXPECT_EQ(value(1), v0);
        EXPECT_TRUE(inDecoyRange(value(0), v1)) << value(0);
    }
    // The correct value here is secondPart. With parts 40 and 60 the pair reads 60 and then 31 to
    // 35, or 51 to 55 and then 60.
    if (value(2) == v1 && inDecoyRange(value(3), v0)) {
        SUCCEED();
    } else {
        EXPECT_EQ(value(3), v1);
        EXPECT_TRUE(inDecoyRange(value(2), v1)) << value(2);
    }
    EXPECT_DOUBLE_EQ(world.timeScale(), FareDialog::kOpenTimeScale);
    EXPECT_EQ(sum->text, "Recieved: 0");
    for (auto* b : buttons) EXPECT_TRUE(b->interactable);
}

// Fare 7 covers rounding: 7 / 4 is 1 and 21 / 4 is 5, so firstPart lies between 1 and 4.
INSTANTIATE_TEST_SUITE_P(Draws, FareDrawTest,
                         ::testing::Values(DrawCase{100, 1}, DrawCase{100, 2}, DrawCase{100, 3},
                                           DrawCase{100, 4}, DrawCase{250, 5}, DrawCase{7, 6},
                                           DrawCase{600, 9}, DrawCase{600, 10}));

TEST_F(FareTest, FareOfOneGivesZeroAndOneWithNegativeDecoys) {
    buildDialog(1);
    open();
    EXPECT_EQ(fare_->firstPart, 0);
    EXPECT_EQ(fare_->secondPart, 1);
    int negatives = 0;
    for (int i = 0; i < 4; ++i) negatives += value(i) < 0;
    // A decoy is at least 5 below a part, so with parts 0 and 1 the highest possible one is -4 and
    // both decoys are negative.
    EXPECT_EQ(negatives, 2);
}

TEST_F(FareTest, TheExactFareCompletesTheLevelAndAddsToTheEarnedCoins) {
    buildDialog(100);
    store->setInt("EarnedCoins", 30);
    open();
    int a = showing(fare_->firstPart, 0, 1);
    int b = showing(fare_->secondPart, 2, 3);
    // showing() returns -1 when neither label matches, which must not reach tap() as an index.
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    tap(a);
    EXPECT_FALSE(buttons[static_cast<std::size_t>(a)]->interactable);
    EXPECT_EQ(sum->text, "Recieved: " + std::to_string(fare_->firstPart));
    tap(b);
    EXPECT_EQ(fare_->collected, 100);
    fare_->collect();
    EXPECT_DOUBLE_EQ(world.timeScale(), 1.0);
    // The fare is added to the stored coins and does not replace them: 30 + 100.
    EXPECT_EQ(store->getInt("EarnedCoins", -1), 130);
    EXPECT_TRUE(gsh().levelEnded);
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(FareTest, AWrongSumShowsTheErrorForThreeRealSecondsAndClearsTheTaps) {
    buildDialog(100);
    open();
    std::vector<std::string> shown;
    for (auto* t : texts) shown.push_back(t->text);
    int a = showing(fare_->firstPart, 0, 1);
    tap(a);
    tap(a == 0 ? 1 : 0);  // a correct part and a decoy: below the fare
    fare_->collect();
    EXPECT_FALSE(gsh().levelEnded);
    EXPECT_TRUE(error->activeSelf());
    // A rejected sum blanks the text, whereas opening the dialog writes a zero count.
    EXPECT_EQ(sum->text, "");
    EXPECT_EQ(fare_->collected, 0);
    for (auto* b : buttons) EXPECT_TRUE(b->interactable);
    // The labels stay as drawn: the player retries with the same coins.
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->text, shown[i]);
    EXPECT_DOUBLE_EQ(world.timeScale(), FareDialog::kOpenTimeScale);

    runReal(1);
    fare_->collect();  // nothing tapped: 0 differs from the fare
    // The second error at 1 s does not restart the countdown: at 2.95 s the message still shows,
    // at 3.05 s it is gone. A fresh 3 s would have kept it until 4 s.
    runReal(1.95);
    EXPECT_TRUE(error->activeSelf());
    runReal(0.1);
    EXPECT_FALSE(error->activeSelf()) << "the first error's own 3 s hide it";
}

TEST_F(FareTest, AnyTapsSummingToTheFareAreAccepted) {
    buildDialog(100);
    open();
    // Both coins come from the first pair, so acceptance depends on the total of 100 and not on
    // picking one coin per pair. The labels are read when tapped.
    texts[0]->setText("60");
    texts[1]->setText("40");
    tap(0);
    tap(1);
    fare_->collect();
    EXPECT_TRUE(gsh().levelEnded);
}

TEST_F(FareTest, ANonNumberOnAButtonIsLoggedAndAddsNothing) {
    buildDialog(100);
    open();
    texts[2]->setText("ten");
    sky::log::startCapture();
    tap(2);
    EXPECT_TRUE(sky::log::capturedContains("is not a whole number"));
    sky::log::stopCapture();
    EXPECT_EQ(fare_->collected, 0);
}

TEST_F(FareTest, ReopeningDrawsAgainAndTheGameBehindNearlyStops) {
    buildDialog(600);
    open();
    double before = world.time().time;
    run(1);
    // One second of frames moves the game clock by about 0.00001 s.
    EXPECT_NEAR(world.time().time - before, 1e-5, 1e-6);
    dialog->setActive(false);
    // Closing and activating again starts a new attempt, with the count at 0 and a new pair of
    // parts.
    world.random().seed(99);
    open();
    EXPECT_EQ(fare_->collected, 0);
    EXPECT_EQ(fare_->firstPart + fare_->secondPart, 600);
}

TEST_F(FareTest, CoinCollectorSwitchesItsFirstChild) {
    build(LevelConfig{});
    sky::SceneObject& holder = world.createObject("Holder");
    auto& collector = holder.addComponent<FareDialogSwitch>();
    sky::SceneObject& child = world.createObject("Dialog", &holder);
    // The component sits on the holder, which stays active, so it can bring the child back after
    // hiding it.
    collector.setFareDialogShown(false);
    EXPECT_FALSE(child.activeSelf());
    collector.setFareDialogShown(true);
    EXPECT_TRUE(child.activeSelf());
}

}  // namespace
