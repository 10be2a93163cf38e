/*
 * Drives the headless platform through its public interface: injected events, the data folder,
 * link checks, the clock and the optional GL context. The fixture builds a platform without GL on
 * a temporary folder, with the log captured and quiet. The GL test builds its own platform and
 * accepts either outcome, because a machine may have no usable context. The last test needs no
 * platform and checks the PNG writer on a good image and on three failures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "app/engine/log.h"
#include "app/platform/platform.h"

namespace sky {
namespace {

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // Quiet and capture go on before the platform is created, so that what it logs while
        // starting is captured too.
        log::setQuiet(true);
        log::startCapture();
        // One folder per test and process: ctest runs these tests side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = std::filesystem::temp_directory_path() /
              ("sky_platform_test-" + name + "-" + std::to_string(::getpid())) / "data";
        // Removing the parent leaves both it and `data` missing, so the later is_directory check
        // shows that the platform creates the whole path.
        std::filesystem::remove_all(dir.parent_path());
        PlatformConfig config;
        config.dataDir = dir;
        config.width = 800;
        config.height = 450;
        platform = std::move(createHeadlessPlatform(config).platform);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `platform`
        // without checking it. TearDown still runs.
        ASSERT_TRUE(platform);
    }
    void TearDown() override {
        // The platform is still alive here; it is destroyed with the fixture object, after
        // TearDown.
        std::filesystem::remove_all(dir.parent_path());
        log::stopCapture();
        log::setQuiet(false);
    }
    std::filesystem::path dir;
    std::unique_ptr<Platform> platform;
};

TEST_F(Headless, InjectedEventsComeOutInOrderAndResizeApplies) {
    EXPECT_TRUE(platform->isHeadless());
    EXPECT_FALSE(platform->hasGl());
    EXPECT_TRUE(platform->glUnavailableReason().empty());  // none was asked for
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = Key::Space;
    InputEvent resize;
    resize.type = InputEvent::Type::WindowResized;
    resize.width = 1920;
    resize.height = 1080;
    platform->injectEvent(down);
    platform->injectEvent(resize);
    std::vector<InputEvent> events;
    platform->pollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, Key::Space);
    EXPECT_EQ(events[1].type, InputEvent::Type::WindowResized);
    // The configured width was 800; the injected resize has replaced it by the time the poll
    // returns.
    EXPECT_EQ(platform->drawableSize().width, 1920);
    // Emptied so that the next check speaks of the second poll alone: the first one must have
    // drained the queue.
    events.clear();
    platform->pollEvents(events);
    EXPECT_TRUE(events.empty());
    // Without GL there is nothing to read back, and the answer is an empty image.
    EXPECT_TRUE(platform->readPixels().empty());
}

TEST_F(Headless, DataFolderIsCreatedAndLinksAreChecked) {
    EXPECT_EQ(platform->dataDir(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(platform->openUrl("https://example.com/skyport"));
    EXPECT_FALSE(platform->openUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform->openUrl("https://"));
    EXPECT_TRUE(log::capturedContains("unsupported scheme"));
    // A document on the disk opens as file://, only an existing .html or .txt file with a
    // plain absolute path; app-store and script schemes are refused.
    const auto doc = dir / "notice.html";
    // The temporary stream is destroyed at the end of the statement, so the file is closed and on
    // disk before openUrl looks at it.
    std::ofstream(doc) << "<p>text</p>";
    const auto program = dir / "run.sh";
    std::ofstream(program) << "#!/bin/sh";
    struct Case {
        std::string url;
        bool opens;
    };
    // Most refused file rows are one step away from the accepted one: run.sh exists but has the
    // wrong extension, and the `..` row leads back to the existing notice.html, so it is refused
    // for its path and not for a missing file.
    for (const Case& c : {Case{"file://" + doc.string(), true}, Case{"file://" + program.string(), false},
                          Case{"file://" + (dir / "missing.html").string(), false},
                          Case{"file://" + dir.string(), false}, Case{"file://relative/notice.html", false},
                          Case{"file://" + doc.string() + "?x=1", false},
                          Case{"file://" + dir.string() + "/../" + dir.filename().string() + "/notice.html", false},
                          Case{"market://details?id=com.skyport.game", false},
                          Case{"javascript:alert(1)", false}, Case{"mailto:help@skyport.example", true}}) {
        EXPECT_EQ(platform->openUrl(c.url), c.opens) << c.url;
    }
    // Two calls may read the same instant, so the clock only has to not run backwards.
    const double t0 = platform->realSeconds();
    EXPECT_GE(platform->realSeconds(), t0);
}

TEST(HeadlessGl, EitherAContextOrAReason) {
    log::setQuiet(true);
    PlatformConfig config;
    config.headlessGl = true;
    config.width = 320;
    config.height = 180;
    config.dataDir = std::filesystem::temp_directory_path() /
                     ("sky_platform_gl_test-" + std::to_string(::getpid()));
    PlatformResult r = createHeadlessPlatform(config);
    // Asking for GL and not getting it must still yield a platform; only hasGl() tells the two
    // cases apart.
    ASSERT_TRUE(r.platform);
    if (r.platform->hasGl()) {
        const Image image = r.platform->readPixels();
        EXPECT_EQ(image.width, r.platform->drawableSize().width);
        // Four bytes a pixel: an image of 320 x 180 needs 230400.
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    } else {
        EXPECT_NE(r.platform->glUnavailableReason().find("headless GL unavailable"),
                  std::string::npos);
    }
    // The platform goes first, so its folder is not deleted while it is in use.
    r.platform.reset();
    std::filesystem::remove_all(config.dataDir);
    log::setQuiet(false);
}

TEST(PlatformPng, WritesFilesAndRefusesBadImages) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("sky_platform_test-" + std::to_string(::getpid()) + ".png");
    Image image;
    image.width = 4;
    image.height = 2;
    image.rgba.assign(4 * 2 * 4, 128);
    std::string error;
    ASSERT_TRUE(writePng(path, image, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // The PNG signature starts with a non-text byte, so the letters are at offsets 1 to 3.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(path);

    // Five bytes where 4 x 2 pixels need 32.
    image.rgba.resize(5);
    EXPECT_FALSE(writePng(path, image, &error));
    EXPECT_NE(error.find("does not match"), std::string::npos);
    // Both the image and the folder are bad here; the error names the empty image, so the image is
    // checked before the path.
    EXPECT_FALSE(writePng("no/such/dir/x.png", Image{}, &error));
    EXPECT_NE(error.find("empty"), std::string::npos);
    // A full 32 bytes again, which leaves the missing folder as the only reason to fail.
    image.rgba.assign(4 * 2 * 4, 0);
    EXPECT_FALSE(writePng("no/such/dir/x.png", image, &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos);
}

}  // namespace
}  // namespace sky
