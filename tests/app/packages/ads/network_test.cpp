/*
 * Drives a simulated advert network through a clock that moves only when a test calls advance().
 * The usual path is to connect the callbacks, load, advance past the load delay, show, and advance
 * again to have the opening, reward and closing reported. Notifications run on the network's
 * worker thread and have finished by the time advance() returns, which is what lets the tests read
 * the results afterwards. The remaining cases cover a queue that carries callbacks back to one
 * thread and a scene component that configures the network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <thread>

#include "app/engine/log.h"
#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"
#include "app/packages/ads/settings.h"

using namespace sky::ads;

namespace {

// The times in the tests follow from these numbers: 0.5 s to load, 5 s until a rewarded video
// pays, 3 s until an interstitial may be closed.
NetworkConfig testConfig() {
    NetworkConfig c;
    c.testMode = true;
    c.loadDelaySeconds = 0.5;
    c.rewardedSeconds = 5;
    c.interstitialSeconds = 3;
    return c;
}

// The counters are atomic because the worker raises them. The plain members are to be read only
// after advance() has returned, with no callback running.
struct Outcome {
    std::atomic<int> loaded{0}, failed{0}, opened{0}, closed{0}, rewards{0};
    std::string error;  // written on the worker, read after advance() returned
    std::thread::id thread;
};

// Connect before load() or show(), or early notifications go uncounted. The callbacks hold a
// reference to the Outcome, so it must exist whenever they can run.
void watch(FullScreenAd& ad, Outcome& o) {
    ad.onAdLoaded.connect([&o] {
        o.thread = std::this_thread::get_id();
        ++o.loaded;
    });
    ad.onAdFailedToLoad.connect([&o](const AdError& e) {
        o.error = e.message;
        ++o.failed;
    });
    ad.onAdOpening.connect([&o] { ++o.opened; });
    ad.onAdClosed.connect([&o] { ++o.closed; });
    ad.onUserEarnedReward.connect([&o](const Reward&) { ++o.rewards; });
}

}  // namespace

TEST(AdNetwork, LoadCompletesAfterTheDelayOnTheWorkerThread) {
    AdNetwork network(testConfig());
    auto ad = network.createInterstitial("inter");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(0.4);
    EXPECT_EQ(o.loaded, 0);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(network.pendingLoads(), 1);
    // Time adds up over calls: 0.4 + 0.1 reaches the 0.5 s delay, and the load leaves the pending
    // count as it completes.
    network.advance(0.1);
    EXPECT_EQ(o.loaded, 1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_NE(o.thread, std::this_thread::get_id());
    EXPECT_EQ(network.pendingLoads(), 0);
}

TEST(AdNetwork, FillRateAndInjectedFailures) {
    NetworkConfig c = testConfig();
    c.fillRate = 0;
    AdNetwork network(c);
    auto noFill = network.createRewarded("r");
    Outcome a;
    watch(*noFill, a);
    noFill->load({});
    network.advance(1);
    EXPECT_EQ(a.failed, 1);
    EXPECT_EQ(a.error, "No fill");

    c.fillRate = 1;
    // Replaces the configuration of a running network. With a fill rate of 1, the next failure can
    // only come from the injection, which applies per format.
    network.configure(c);
    network.injectFailure(AdFormat::Rewarded);
    auto injected = network.createRewarded("r");
    Outcome b;
    watch(*injected, b);
    injected->load({});
    network.advance(1);
    EXPECT_EQ(b.error, "Injected failure");

    network.injectFailure(AdFormat::Rewarded, false);
    // The same advert can be loaded again after a failure.
    injected->load({});
    network.advance(1);
    EXPECT_EQ(b.loaded, 1);
}

TEST(AdNetwork, SameSeedSameOutcomes) {
    auto run = [] {
        NetworkConfig c = testConfig();
        c.fillRate = 0.5f;
        c.seed = 42;
        // A new network for each run restarts the generator from the seed; sharing one would
        // continue its sequence and the two strings could differ.
        AdNetwork network(c);
        std::string outcomes;
        for (int i = 0; i < 24; ++i) {
            auto ad = network.createInterstitial("i");
            ad->load({});
            // One second is past the 0.5 s delay, so every load is decided, as filled or not,
            // before the result is recorded.
            network.advance(1);
            outcomes += ad->isLoaded() ? '1' : '0';
        }
        return outcomes;
    };
    std::string first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(first.find('0'), std::string::npos);  // a fill rate of one half does both
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST(AdNetwork, RewardedVideoWatchedToTheEndPaysOnceAndCloses) {
    AdNetwork network(testConfig());
    network.setScreen({1280, 720, 320});
    auto ad = network.createRewarded("r");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(1);
    ad->show();
    // Advancing by zero delivers waiting notifications without moving the clock, so the countdown
    // below still reads the full 5 s.
    network.advance(0);
    EXPECT_EQ(o.opened, 1);
    auto shown = network.showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(shown[0].countdown, 5);
    EXPECT_EQ(shown[0].w, 1280);
    // The reward is paid when the countdown runs out, not on closing. The advert then stays up
    // until closeFullScreen(), and the extra 10 s must not pay again.
    network.advance(5);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_TRUE(network.closeFullScreen());
    network.advance(10);
    EXPECT_EQ(o.closed, 1);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_TRUE(network.showing().empty());
    EXPECT_FALSE(network.closeFullScreen());
}

TEST(AdNetwork, RewardedVideoClosedEarlyPaysNothing) {
    AdNetwork network(testConfig());
    auto ad = network.createRewarded("r");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(1);
    ad->show();
    // Stops 0.1 s short of the reward. A rewarded video may be closed before its countdown ends,
    // but the reward is then lost, however much time passes later.
    network.advance(4.9);
    EXPECT_TRUE(network.closeFullScreen());
    network.advance(30);
    EXPECT_EQ(o.closed, 1);
    EXPECT_EQ(o.rewards, 0);
}

TEST(AdNetwork, InterstitialClosesOnlyAfterItsCountdown) {
    AdNetwork network(testConfig());
    auto ad = network.createInterstitial("i");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(1);
    ad->show();
    network.advance(1);
    // Only 1 of the 3 seconds has passed, so closing is refused and the advert stays; the next 2 s
    // complete the countdown.
    EXPECT_FALSE(network.closeFullScreen());
    EXPECT_FALSE(network.showing()[0].closable);
    network.advance(2);
    EXPECT_TRUE(network.closeFullScreen());
    network.advance(0);
    EXPECT_EQ(o.closed, 1);
    ad->show();  // shown once: not loaded any more
    network.advance(1);
    EXPECT_EQ(o.opened, 1);
}

TEST(AdNetwork, AFullScreenAdvertDroppedWhileShowingStaysUntilClosed) {
    AdNetwork network(testConfig());
    auto ad = network.createInterstitial("i");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(1);
    ad->show();
    // Destroying marks the game's handle at once but leaves the advert on screen. The network must
    // keep what it needs itself, since the last handle is released next and onAdClosed still has
    // to arrive.
    ad->destroy();
    EXPECT_TRUE(ad->isDestroyed());
    ad.reset();  // the game lets go; the player still sees it
    ASSERT_EQ(network.showing().size(), 1u);
    network.advance(3);
    EXPECT_TRUE(network.closeFullScreen());
    network.advance(0);
    EXPECT_EQ(o.closed, 1);
    EXPECT_TRUE(network.showing().empty());
}

TEST(AdNetwork, AutoCloseForUnattendedRuns) {
    NetworkConfig c = testConfig();
    c.autoCloseSeconds = 1;
    AdNetwork network(c);
    auto ad = network.createRewarded("r");
    Outcome o;
    watch(*ad, o);
    ad->load({});
    network.advance(1);
    ad->show();
    // Covers the 5 s countdown plus the 1 s until automatic closing, so a single advance must
    // deliver the reward and the closing.
    network.advance(6);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_EQ(o.closed, 1);
}

TEST(AdNetwork, BannersArePlacedInPixelsAndHideAndDestroy) {
    AdNetwork network(testConfig());
    network.setScreen({1280, 720, 320});
    auto top = network.createBanner("b", AdSize::smartBanner(), AdPosition::Top);
    // Offsets and sizes are in density-independent units. At 320 dpi against Android's baseline of
    // 160 the scale is 2: 32 and 114 become 64 and 228 pixels, and the 300 by 250 rectangle
    // becomes 600 by 500. The smart banner takes the full 1280 pixels of width.
    auto rect = network.createBanner("m", AdSize::mediumRectangle(), 32, 114);
    top->load({});
    rect->load(AdRequest{}.addExtra("npa", "1"));
    EXPECT_TRUE(network.showing().empty());  // nothing shows before it has loaded
    network.advance(1);
    auto shown = network.showing();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].format, AdFormat::Banner);
    EXPECT_EQ(shown[0].x, 0);
    EXPECT_EQ(shown[0].y, 0);
    EXPECT_EQ(shown[0].w, 1280);
    EXPECT_EQ(shown[0].h, 100);
    EXPECT_EQ(shown[1].format, AdFormat::MediumRectangle);
    EXPECT_EQ(shown[1].x, 64);
    EXPECT_EQ(shown[1].y, 228);
    EXPECT_EQ(shown[1].w, 600);
    EXPECT_EQ(shown[1].h, 500);
    EXPECT_EQ(rect->lastRequest().extras.at("npa"), "1");

    top->hide();
    EXPECT_EQ(network.showing().size(), 1u);
    // A hidden banner keeps its loaded advert, so showing it needs no new load. The count stays at
    // 1 because the other banner is destroyed next.
    top->show();
    rect->destroy();
    ASSERT_EQ(network.showing().size(), 1u);
    EXPECT_TRUE(rect->isDestroyed());
    rect->load({});  // a destroyed advert stays gone
    network.advance(1);
    EXPECT_EQ(network.showing().size(), 1u);
}

TEST(AdNetwork, AppOpenLoadHandsOverTheAdvertAndItsNotifications) {
    AdNetwork network(testConfig());
    std::shared_ptr<AppOpenAd> received;
    std::atomic<int> presented{0}, dismissed{0}, impressions{0};
    std::string currency;
    // The advert object does not exist for the caller until this callback hands it over; on
    // success the error pointer is null.
    network.loadAppOpen("open", Orientation::LandscapeLeft, AdRequest{}.addKeyword("k"),
                        [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                            EXPECT_EQ(e, nullptr);
                            received = std::move(ad);
                        });
    network.advance(1);
    ASSERT_TRUE(received);
    received->onPresented.connect([&] { ++presented; });
    received->onDismissed.connect([&] { ++dismissed; });
    received->onImpression.connect([&] { ++impressions; });
    received->onPaid.connect([&](const AdValue& v) { currency = v.currencyCode; });
    received->show();
    network.advance(0);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(currency, "USD");
    // Unlike an interstitial, this format can be closed with no time elapsed since it was shown.
    EXPECT_TRUE(network.closeFullScreen());
    network.advance(0);
    EXPECT_EQ(dismissed, 1);
}

TEST(AdNetwork, FailedAppOpenLoadReportsTheError) {
    NetworkConfig c = testConfig();
    c.failFormats = {AdFormat::AppOpen};
    AdNetwork network(c);
    std::string error;
    // Starts true so that a false result proves the callback ran and was given no advert.
    bool gotAd = true;
    network.loadAppOpen("open", Orientation::LandscapeLeft, {},
                        [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                            gotAd = ad != nullptr;
                            if (e) error = e->message;
                        });
    network.advance(1);
    EXPECT_FALSE(gotAd);
    EXPECT_EQ(error, "Injected failure");
}

TEST(AdNetwork, InitialiseCompletesOnce) {
    AdNetwork network(testConfig());
    std::atomic<int> done{0};
    network.initialize([&] { ++done; });
    network.setRequestConfiguration({ChildDirected::Unspecified});
    network.advance(0.1);
    EXPECT_EQ(done, 0);
    network.advance(1);
    network.advance(1);
    EXPECT_EQ(done, 1);
}

TEST(AdNetwork, AdvertsOutliveTheNetworkQuietly) {
    std::shared_ptr<FullScreenAd> ad;
    {
        // The network ends while the load is still pending. The handle left behind must then
        // report itself destroyed, and show() on it must do nothing.
        AdNetwork network(testConfig());
        ad = network.createInterstitial("i");
        ad->load({});
    }
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(ad->isDestroyed());
}

TEST(MainThreadQueue, CallbacksPostedFromOtherThreadsRunAtTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::thread::id> ran;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // The vector needs no lock: the posting threads only queue the lambdas, and each
            // push_back runs inside drain() on the test's thread. Four threads with 50 posts give
            // the 200 below.
            for (int k = 0; k < 50; ++k) queue.post([&] { ran.push_back(std::this_thread::get_id()); });
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(queue.pending(), 200u);
    EXPECT_EQ(queue.drain(), 200);
    ASSERT_EQ(ran.size(), 200u);
    for (auto id : ran) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(queue.drain(), 0);
}


TEST(AdNetworkSettings, SceneDataConfiguresTheNetworkAndNamesBadFormats) {
    AdNetwork network(testConfig());
    sky::World world;
    world.provide(&network);
    sky::log::setQuiet(true);
    sky::log::startCapture();
    auto& obj = world.createObject("Settings");
    // The fields are filled while the object is inactive, so the component sees the finished
    // values when activation applies them to the network.
    obj.setActive(false);
    auto& s = obj.addComponent<AdNetworkSettings>();
    s.fillRate = 0.25f;
    s.loadDelay = 2;
    s.failFormats = {"rewarded", "video"};
    obj.setActive(true);
    NetworkConfig c = network.config();
    EXPECT_FLOAT_EQ(c.fillRate, 0.25f);
    EXPECT_DOUBLE_EQ(c.loadDelaySeconds, 2);
    // The unknown name is logged and skipped without discarding the valid one beside it.
    EXPECT_EQ(c.failFormats, std::vector<AdFormat>{AdFormat::Rewarded});
    EXPECT_TRUE(c.testMode);  // the clock is not the scene's to change
    EXPECT_TRUE(sky::log::capturedContains("failFormats names 'video'"));
    sky::log::stopCapture();
}

// A spread of load delays is drawn from the seeded generator: the same seed gives the same
// delays, each within the configured range, and other seeds give others.
TEST(AdNetwork, LoadDelaysWithinTheSpreadFollowTheSeed) {
    auto delays = [](std::uint64_t seed) {
        NetworkConfig c = testConfig();
        c.loadDelaySpread = 0.8;
        c.seed = seed;
        AdNetwork network(c);
        std::vector<int> tenths;
        for (int i = 0; i < 12; ++i) {
            auto ad = network.createInterstitial("i");
            ad->load({});
            int steps = 0;
            // The limit of 40 steps, 4 s of network time, ends the loop even if a load never
            // succeeds.
            while (!ad->isLoaded() && steps < 40) {
                network.advance(0.1);
                ++steps;
            }
            tenths.push_back(steps);
        }
        return tenths;
    };
    std::vector<int> first = delays(3);
    EXPECT_EQ(first, delays(3));
    EXPECT_NE(first, delays(4));
    for (int t : first) {
        EXPECT_GE(t, 5);   // the fixed half second
        EXPECT_LE(t, 14);  // plus at most 0.8 s, rounded up to the next tenth
    }
    // Guards against a generator that gives one constant delay, which would still pass the range
    // checks.
    EXPECT_NE(*std::min_element(first.begin(), first.end()), *std::max_element(first.begin(), first.end()));
}
