/*
 * Checks where BigBannerAd places its medium rectangle, how one show replaces another, what
 * missing consent adds to a request and which instance counts as current. The layout is worked out
 * in dp while the network reports pixels, so both forms are compared. BigBannerAd::registered is
 * static and shared between tests, so it is cleared before a test relies on it.
 */
#include "ads/big_banner_ad.h"
#include "ads_fixture.h"
#include "game/skyport_game.h"

TEST(BigBannerAd, LayoutInDensityIndependentPixels) {
    struct Case {
        int w, h;
        float dpi;
        BigBannerPosition position;
        BigBannerLayout expected;  // width, height, side, posX, posY
    };
    // Pixels become dp by dividing by dpi / 160: at 480 that is 3, so 1920x1080 is 640x360, as is
    // 1280x720 at 320. The left margin is a twentieth of the width (32), and the right position is
    // 640 - 32 - 213 = 395, where 213 is a third of the width.
    const Case cases[] = {
        {1920, 1080, 480, BigBannerPosition::Left, {640, 360, 163, 32, 114}},
        {1920, 1080, 480, BigBannerPosition::Right, {640, 360, 163, 395, 114}},
        {1280, 720, 320, BigBannerPosition::Left, {640, 360, 163, 32, 114}},
        // No dpi reported: one pixel per dp, as on a baseline-density screen.
        {1920, 1080, 0, BigBannerPosition::Left, {1920, 1080, 490, 96, 310}},
        {1920, 1080, -1, BigBannerPosition::Right, {1920, 1080, 490, 1920 - 96 - 640, 310}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigBannerAd::layout(c.w, c.h, c.dpi, c.position), c.expected)
            << c.w << "x" << c.h << " at " << c.dpi << " dpi";
    }
    // The loading variant sits 35 dp lower.
    EXPECT_EQ(BigBannerAd::layout(1920, 1080, 480, BigBannerPosition::Left, 50).posY, 149);
}

struct BannerWorld : AdsWorld {
    BigBannerAd* banner = nullptr;
    BannerWorld() : AdsWorld(false) {
        // Cleared before the component is added, because the first instance to register wins.
        BigBannerAd::registered.reset();
        network.setScreen({1920, 1080, 480});
        banner = &world.createObject("BigBanner").addComponent<BigBannerAd>();
        banner->unitId = "big";
    }
};

TEST(BigBannerAd, ShowsAMediumRectangleAtTheLayoutAndReplacesItOnTheNextShow) {
    BannerWorld w;
    w.banner->showBigBanner(BigBannerPosition::Left);
    // No time passes between the two shows, so the first banner is replaced while still loading
    // and must not appear later.
    w.banner->showBigBanner(BigBannerPosition::Right);
    w.settle();
    auto shown = w.network.showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, sky::ads::AdFormat::MediumRectangle);
    // This screen has 3 pixels per dp, so (395, 114) in dp must arrive as (1185, 342).
    EXPECT_EQ(shown[0].x, 395 * 3);
    EXPECT_EQ(shown[0].y, 114 * 3);
    EXPECT_TRUE(w.banner->lastRequest.extras.empty());
    w.banner->hideBigBanner();
    EXPECT_TRUE(w.network.showing().empty());
    w.banner->hideBigBanner();  // hiding again, or with nothing shown, does nothing
}

TEST(BigBannerAd, RequestsAreNonPersonalisedWithoutConsent) {
    BannerWorld w;
    w.banner->consent = false;
    w.banner->showBigBanner(BigBannerPosition::Left);
    EXPECT_EQ(w.banner->lastRequest.extras.at("npa"), "1");
    EXPECT_EQ(w.banner->bannerView->lastRequest().extras.at("npa"), "1");
}

TEST(BigBannerAd, FirstInstanceWinsAndTheAccessorFindsAnUnregisteredOne) {
    BannerWorld w;
    w.addDuringFrame<BigBannerAd>("Copy");
    EXPECT_EQ(BigBannerAd::current(), w.banner);
    EXPECT_EQ(w.world.findByName("Copy"), nullptr);

    // Clearing the registration leaves the component in place: current() then finds nothing, while
    // current(world) still finds it in the world.
    BigBannerAd::registered.reset();
    EXPECT_EQ(BigBannerAd::current(), nullptr);
    EXPECT_EQ(BigBannerAd::current(w.world), w.banner);
    EXPECT_TRUE(w.banner->object().survivesSceneLoad());
}

TEST(BigBannerAd, WithoutAnInstanceTheGameplayHooksDoNothing) {
    AdsWorld w(false);
    BigBannerAd::registered.reset();
    sky::GameServices services;
    sky::game::connectGameServices(services);
    services.showBigBannerLeft();
    services.hideBigBanner();
    w.settle();
    EXPECT_TRUE(w.network.showing().empty());
}
