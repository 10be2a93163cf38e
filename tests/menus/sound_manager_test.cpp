// The sound manager: click and chime on the effects source, music stop and restart, the
// volume sliders and their stored values, and the newest manager winning.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "app/audio/audio.h"
#include "app/audio/components.h"
#include "app/engine/engine.h"
#include "app/store/store.h"
#include "core/sound_manager.h"

namespace {

/// A silent 16-bit mono WAV file of the given length.
void writeWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 8000;
    // Each sample is two bytes: 0.5 s at 8000 Hz gives 4000 samples and 8000 data bytes.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        std::random_device rd;
        // The random suffix gives each test its own directory, so tests running side by side do
        // not delete each other's clips.
        assets =
            std::filesystem::temp_directory_path() / ("skyport-sound-test-" + std::to_string(rd()));
        // The lengths differ so that a test can tell by elapsed time which clip a source is
        // playing.
        writeWav(assets / "audio/click.wav", 0.5);
        writeWav(assets / "audio/ding.wav", 0.3);
        writeWav(assets / "audio/gameplay.wav", 1.0);
        writeWav(assets / "audio/complete.wav", 2.0);
        sky::audio::AudioConfig config;
        config.headless = true;
        config.assetRoot = assets;
        audio.init(config);
        world.provide(&audio);
        sky::AudioListener::bindSystem(&audio);
        store = sky::SettingsStore::openInMemory();
        world.provide(store.get());
        world.setSceneLoader([](sky::World&, int) { return true; });
        // The manager is attached before its slider pointers are set, so attaching it cannot move
        // the sliders.
        manager = add("SoundManager");
        sky::SceneObject& sliders = world.createObject("Sliders");
        volume = &world.createObject("Volume", &sliders).addComponent<sky::ui::Slider>();
        music = &world.createObject("Music", &sliders).addComponent<sky::ui::Slider>();
        manager->volumeSlider = volume;
        manager->musicSlider = music;
    }
    // The loop walks a copy of the root list, so destroying a root cannot upset the iteration.
    void TearDown() override {
        // Sources go before the audio system closes.
        for (auto* r : std::vector<sky::SceneObject*>(world.roots()))
            world.destroy(*r);
        // The listener's binding is static and would otherwise keep pointing at this fixture's
        // audio system after the test.
        sky::AudioListener::bindSystem(nullptr);
        audio.close();
        std::error_code ec;
        // With the error code a failed clean-up is ignored instead of throwing out of TearDown.
        std::filesystem::remove_all(assets, ec);
    }
    /// Advances the audio clock in small steps, as frames would.
    void listen(double seconds) {
        // The small margin absorbs rounding in the running sum, which could otherwise add a step:
        // listen(0.1) makes two updates, at t = 0 and 0.05.
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            audio.update(0.05f);
    }
    SoundManager* add(const char* name) {
        sky::SceneObject& o = world.createDetached(name);
        auto* m = &o.addComponent<SoundManager>();
        o.addComponent<sky::AudioListener>();
        m->clickClip = {"audio/click.wav"};
        m->ringChime = {"audio/ding.wav"};
        m->gameplayMusic = {"audio/gameplay.wav"};
        m->levelCompleteJingle = {"audio/complete.wav"};
        world.attach(o);
        // Children are numbered in creation order. The tests find the music on source 0, click and
        // chime on 2, and the level-end jingle on 3.
        for (int i = 0; i < 4; ++i) {
            world.createObject("Source" + std::to_string(i), &o).addComponent<sky::AudioSource>();
        }
        return m;
    }
    // Looks at the first manager's children, even after a newer one has been added.
    sky::AudioSource& source(int child) {
        return *manager->object()
                    .child(static_cast<std::size_t>(child))
                    .component<sky::AudioSource>();
    }
    std::filesystem::path assets;
    sky::audio::AudioSystem audio;
    std::unique_ptr<sky::SettingsStore> store;
    sky::World world;
    SoundManager* manager = nullptr;
    sky::ui::Slider* volume = nullptr;
    sky::ui::Slider* music = nullptr;
};

TEST_F(Sound, VolumeSlidersSetTheVolumesAndStoreThem) {
    music->setValue(0.3f);
    manager->applyMusicSlider();
    EXPECT_FLOAT_EQ(source(0).volume, 0.3f);
    // Reading with a default of 1 makes a value that was never stored fail the check; the zero
    // below is told from a missing one the same way.
    EXPECT_FLOAT_EQ(store->getFloat("savedMusicVolume", 1), 0.3f);
    volume->setValue(0);
    manager->applyVolumeSlider();
    EXPECT_FLOAT_EQ(sky::AudioListener::volume(), 0);
    EXPECT_FLOAT_EQ(store->getFloat("savedVolume", 1), 0);
    EXPECT_FLOAT_EQ(source(0).volume, 0.3f);  // the master volume leaves the music's own alone
    // The listener's volume is static, so full volume is put back for the tests that follow.
    sky::AudioListener::setVolume(1);
}

TEST_F(Sound, SettingTheVolumesMovesTheSliders) {
    manager->setMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(source(0).volume, 0.3f);
    manager->setMasterVolume(0.6f);
    EXPECT_FLOAT_EQ(volume->value(), 0.6f);
    EXPECT_FLOAT_EQ(sky::AudioListener::volume(), 0.6f);
    sky::AudioListener::setVolume(1);
}

TEST_F(Sound, ResumeRestartsTheMusicFromItsBeginning) {
    manager->playMusic(manager->gameplayMusic);
    EXPECT_EQ(source(0).clip.path, "audio/gameplay.wav");
    EXPECT_TRUE(source(0).isPlaying());
    listen(0.8);
    manager->stopMusic();
    EXPECT_FALSE(source(0).isPlaying());
    manager->resumeMusic();
    listen(0.5);  // 1.3 s after the first start: only a restart is still playing
    EXPECT_TRUE(source(0).isPlaying());
    // 1.1 s after the restart the 1.0 s clip has run out, so the music did not loop.
    listen(0.6);
    EXPECT_FALSE(source(0).isPlaying());
}

TEST_F(Sound, LevelEndJingleOnItsOwnSource) {
    manager->playLevelEndJingle(manager->levelCompleteJingle);
    EXPECT_EQ(source(3).clip.path, "audio/complete.wav");
    EXPECT_TRUE(source(3).isPlaying());
    manager->stopLevelEndJingle();
    EXPECT_FALSE(source(3).isPlaying());
}

TEST_F(Sound, SecondClickWithinTheClipIsNotHeard) {
    manager->playClick();
    EXPECT_TRUE(source(2).isPlaying());
    EXPECT_FALSE(source(2).loop);
    listen(0.3);
    manager->playClick();  // ignored: a restart would play on to 0.8 s
    // 0.55 s after the first click, just past the end of its 0.5 s clip.
    listen(0.25);
    EXPECT_FALSE(source(2).isPlaying());
    manager->playClick();  // the source is free again
    EXPECT_TRUE(source(2).isPlaying());
}

TEST_F(Sound, ChimeCutsTheClickOff) {
    manager->playClick();
    listen(0.1);
    manager->playRingChime();
    EXPECT_EQ(source(2).clip.path, "audio/ding.wav");
    EXPECT_TRUE(source(2).isPlaying());
    // Only 0.45 s have passed since the click, which alone would sound until 0.5 s; the chime
    // started at 0.1 s and ended at 0.4 s.
    listen(0.35);  // the chime's 0.3 s, not the click's 0.5 s
    EXPECT_FALSE(source(2).isPlaying());
}

TEST_F(Sound, NewestManagerWinsAndSurvivesSceneLoads) {
    world.loadScene(1);
    EXPECT_EQ(SoundManager::instance.get(), manager);
    SoundManager* newer = add("NewerManager");
    EXPECT_EQ(SoundManager::instance.get(), newer);
    world.frame(1.0 / 60);
    EXPECT_EQ(world.findByName("SoundManager"), nullptr);
}

TEST_F(Sound, MissingSourceIsLoggedNotFatal) {
    sky::log::startCapture();
    // This object gets no source children, so both calls must return without a source; the log
    // names the object and the child index that the click looked for.
    sky::SceneObject& bare = world.createDetached("Bare");
    auto& m = bare.addComponent<SoundManager>();
    world.attach(bare);
    m.playClick();
    m.resumeMusic();
    EXPECT_TRUE(sky::log::capturedContains("'Bare' has no child 2"));
    sky::log::stopCapture();
}

}  // namespace
