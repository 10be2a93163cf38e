// Clips and sources on the silent driver (and, where SDL's dummy device exists, on the mixer
// driver with the same expectations).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/audio.h"
#include "app/engine/log.h"

namespace sky::audio {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SKY_SOURCE_DIR) / "assets" / "audio";

// Writes the low byte first, as WAV needs, whatever the byte order of the host: 22050 is 0x5622
// and goes out as 0x22, 0x56.
void put16(std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
}
// The low half goes first and put16 orders the bytes within each half, so the whole value is
// little-endian.
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

// A silent 16-bit mono PCM file of the given length.
void writeWav(const fs::path& path, float seconds, int rate = 22050) {
    // The cast drops a fraction of a sample; 0.5 s at 22050 Hz gives exactly 11025 samples.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8
    // of data header, then 2 bytes per sample. For 11025 samples that is 36 + 22050 = 22086.
    put32(f, 36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // Length of the format chunk's body, which is the six fields written next.
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<std::uint32_t>(rate));
    // Bytes per second, which must agree with the rate and the 2-byte frame: 22050 * 2 = 44100.
    put32(f, static_cast<std::uint32_t>(rate) * 2);
    // Bytes per frame, then bits per sample: one channel of 16 bits takes 2 bytes.
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(f, 0);
}

AudioConfig headless() {
    AudioConfig c;
    c.headless = true;
    return c;
}

// Gives each test its own folder with a 0.5 s and a 3 s clip, so expected play times follow from
// known lengths. The folder carries the test's name, which keeps the tests of this program out of
// each other's files.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sky_audio_test_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
        writeWav(dir_ / "half.wav", 0.5f);
        writeWav(dir_ / "long.wav", 3.0f);
        log::setQuiet(true);
    }
    void TearDown() override {
        // The quiet flag belongs to the log and not to the fixture, so it has to be put back here
        // or it would stay set for later tests.
        log::setQuiet(false);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

using SilentAudio = AudioFixture;

TEST_F(SilentAudio, HeadlessUsesTheSilentDriverAndMeasuresClips) {
    AudioSystem audio;
    EXPECT_EQ(audio.init(headless()), Driver::Silent);
    const ClipId half = audio.loadClip(dir_ / "half.wav");
    ASSERT_TRUE(half);
    EXPECT_NEAR(audio.clipLength(half), 0.5f, 1e-4f);
    EXPECT_EQ(audio.loadClip(dir_ / "half.wav"), half) << "cached by path";
    // The path is spelled differently but names the same file, so a cache keyed by the raw text
    // would load a second clip.
    EXPECT_EQ(audio.loadClip(dir_ / "." / "half.wav"), half) << "same file, same clip";

    const ClipId music = audio.loadClip(kAssets / "music_menu.ogg");
    ASSERT_TRUE(music) << "run tools/make_audio.sh";
    EXPECT_NEAR(audio.clipLength(music), 12.8f, 0.01f);
    const ClipId click = audio.loadClip(kAssets / "click.ogg");
    ASSERT_TRUE(click);
    EXPECT_NEAR(audio.clipLength(click), 0.045f, 0.002f);
}

TEST_F(SilentAudio, UnusedClipsAreReleasedAndLoadAgainUnderANewId) {
    AudioSystem audio;
    audio.init(headless());
    const ClipId held = audio.loadClip(dir_ / "long.wav");
    const ClipId loose = audio.loadClip(dir_ / "half.wav");
    const SourceId source = audio.createSource();
    audio.setClip(source, held);
    audio.play(source);
    // Only the clip without a source is released. The return value is the number of clips let go.
    EXPECT_EQ(audio.releaseUnusedClips(), 1);
    EXPECT_EQ(audio.loadClip(dir_ / "long.wav"), held) << "a clip a source holds stays";
    EXPECT_EQ(audio.clipLength(loose), 0.0f) << "the released id is stale";
    const ClipId again = audio.loadClip(dir_ / "half.wav");
    ASSERT_TRUE(again);
    // A reload must not revive the old id, or a holder of a stale id would silently get a clip
    // again.
    EXPECT_NE(again, loose);
    EXPECT_NEAR(audio.clipLength(again), 0.5f, 1e-4f);
    audio.destroySource(source);
    // With the source gone nothing holds the long clip, and the reloaded short one never had a
    // source, hence two. The next call finds nothing left.
    EXPECT_EQ(audio.releaseUnusedClips(), 2);
    EXPECT_EQ(audio.releaseUnusedClips(), 0);
}

TEST_F(SilentAudio, OneShotStopsAtItsLengthAndLoopsWrap) {
    AudioSystem audio;
    audio.init(headless());
    const ClipId half = audio.loadClip(dir_ / "half.wav");
    const SourceId once = audio.createSource();
    const SourceId looped = audio.createSource();
    audio.setClip(once, half);
    audio.setClip(looped, half);
    audio.setLoop(looped, true);
    audio.play(once);
    audio.play(looped);
    // Four updates reach 0.4 s, still inside the 0.5 s clip; the fifth, below, reaches its end and
    // resets the play time to zero.
    for (int i = 0; i < 4; ++i)
        audio.update(0.1f);
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_NEAR(audio.playTime(once), 0.4f, 1e-5f);
    audio.update(0.1f);
    EXPECT_FALSE(audio.isPlaying(once)) << "stops on the update that reaches 0.5 s";
    EXPECT_FLOAT_EQ(audio.playTime(once), 0.0f);
    // The loop has already had five updates with the one-shot, so fifteen more make twenty: 2.0 s,
    // or four whole passes.
    for (int i = 0; i < 15; ++i)
        audio.update(0.1f);
    EXPECT_TRUE(audio.isPlaying(looped));
    EXPECT_NEAR(audio.playTime(looped), 0.0f, 1e-4f);  // 2.0 s into a 0.5 s loop
    audio.update(0.15f);
    EXPECT_NEAR(audio.playTime(looped), 0.15f, 1e-4f);

    audio.play(looped);
    EXPECT_FLOAT_EQ(audio.playTime(looped), 0.0f) << "play restarts from the beginning";
    audio.setClip(looped, audio.loadClip(dir_ / "long.wav"));
    EXPECT_FALSE(audio.isPlaying(looped)) << "a new clip stops the source";
    EXPECT_EQ(audio.playingCount(), 0);
}

// The loop flag takes effect at play and not while a clip is running. Each update of 0.6 s passes
// the 0.5 s end, so the first play stops and the second, started with the flag set, wraps round.
TEST_F(SilentAudio, LoopFlagIsReadWhenPlayStarts) {
    AudioSystem audio;
    audio.init(headless());
    const SourceId s = audio.createSource();
    audio.setClip(s, audio.loadClip(dir_ / "half.wav"));
    audio.play(s);
    audio.setLoop(s, true);  // too late for this play
    audio.update(0.6f);
    EXPECT_FALSE(audio.isPlaying(s));
    audio.play(s);
    audio.update(0.6f);
    EXPECT_TRUE(audio.isPlaying(s));
}

TEST_F(SilentAudio, SourceWithoutClipDoesNotPlay) {
    AudioSystem audio;
    audio.init(headless());
    const SourceId s = audio.createSource();
    audio.play(s);
    EXPECT_FALSE(audio.isPlaying(s));
    // A made-up id must behave like no clip at all: play leaves the source stopped.
    audio.setClip(s, ClipId{99});  // never loaded
    audio.play(s);
    EXPECT_FALSE(audio.isPlaying(s));
}

TEST_F(SilentAudio, SpeakerHearsSourceTimesMasterUnlessTheListenerIsOff) {
    AudioSystem audio;
    audio.init(headless());
    const ClipId clip = audio.loadClip(dir_ / "long.wav");
    const SourceId music = audio.createSource();
    const SourceId effect = audio.createSource();
    for (SourceId s : {music, effect})
        audio.setClip(s, clip);
    audio.setLoop(music, true);
    audio.play(music);
    audio.play(effect);

    audio.setVolume(music, 0.7f);
    audio.setMasterVolume(0.5f);
    // The audible volume is a product: 0.7 * 0.5 = 0.35. The effect source was never given a
    // volume and counts as 1, so it is heard at the master's 0.5.
    EXPECT_FLOAT_EQ(audio.audibleVolume(music), 0.35f);
    EXPECT_FLOAT_EQ(audio.audibleVolume(effect), 0.5f);

    audio.setVolume(music, 0);
    EXPECT_FLOAT_EQ(audio.audibleVolume(music), 0.0f) << "music off silences only the music";
    EXPECT_FLOAT_EQ(audio.audibleVolume(effect), 0.5f);

    audio.setVolume(music, 2.0f);
    EXPECT_FLOAT_EQ(audio.volume(music), 1.0f) << "clamped";
    audio.setMasterVolume(0);
    EXPECT_FLOAT_EQ(audio.audibleVolume(music), 0.0f);
    EXPECT_FLOAT_EQ(audio.audibleVolume(effect), 0.0f);

    audio.setMasterVolume(1);
    audio.setListenerEnabled(false);
    EXPECT_FLOAT_EQ(audio.audibleVolume(effect), 0.0f);
    EXPECT_TRUE(audio.isPlaying(effect)) << "a deaf listener does not stop sources";
    // Time runs on while nothing is heard. The clip lasts 3 s, so one second leaves this one-shot
    // playing and ready to be heard again from its current position.
    audio.update(1.0f);
    EXPECT_NEAR(audio.playTime(effect), 1.0f, 1e-5f);
    audio.setListenerEnabled(true);
    EXPECT_FLOAT_EQ(audio.audibleVolume(effect), 1.0f);
}

TEST_F(SilentAudio, FullChannelPoolStealsTheOldestOneShotNeverALoop) {
    AudioSystem audio;
    AudioConfig config = headless();
    // Two channels for four sources make the pool run out with few plays.
    config.channels = 2;
    audio.init(config);
    const ClipId clip = audio.loadClip(dir_ / "long.wav");
    std::vector<SourceId> s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(audio.createSource());
        audio.setClip(s.back(), clip);
    }
    audio.setLoop(s[0], true);
    audio.play(s[0]);
    audio.play(s[1]);
    audio.play(s[2]);  // pool full: s[1] is the oldest one-shot
    EXPECT_TRUE(audio.isPlaying(s[0]));
    EXPECT_FALSE(audio.isPlaying(s[1]));
    EXPECT_TRUE(audio.isPlaying(s[2]));

    // Setting the flag does not change the play in progress, so the source has to be played again
    // before its channel counts as a loop and can no longer be stolen.
    audio.setLoop(s[2], true);
    audio.play(s[2]);  // now both channels hold loops
    audio.play(s[3]);  // plays without a channel
    EXPECT_TRUE(audio.isPlaying(s[3]));
    // Without a channel the source still counts as playing but its audible volume is zero, so
    // callers cannot take isPlaying as proof that something is heard.
    EXPECT_FLOAT_EQ(audio.audibleVolume(s[3]), 0.0f);
    EXPECT_GT(audio.audibleVolume(s[0]), 0.0f);
    EXPECT_GT(audio.audibleVolume(s[2]), 0.0f);
}

// Sources made by playOneShot are removed by the system, not by the caller. Removal happens in
// update, so an id can become invalid after any update once the sound has ended or was stopped.
TEST_F(SilentAudio, OneShotSourceGoesAwayWhenItsClipEnds) {
    AudioSystem audio;
    audio.init(headless());
    const ClipId half = audio.loadClip(dir_ / "half.wav");
    const SourceId shot = audio.playOneShot(half, 0.4f);
    const SourceId stopped = audio.playOneShot(half);
    EXPECT_TRUE(audio.isPlaying(shot));
    EXPECT_FLOAT_EQ(audio.audibleVolume(shot), 0.4f);
    audio.stop(stopped);
    audio.update(0.1f);
    EXPECT_FALSE(audio.isValid(stopped)) << "stopped early: gone at the next update";
    EXPECT_TRUE(audio.isValid(shot));
    // With the update above this makes five steps of 0.1 s, the full 0.5 s of the clip.
    for (int i = 0; i < 4; ++i)
        audio.update(0.1f);
    EXPECT_FALSE(audio.isValid(shot));
    EXPECT_EQ(audio.playingCount(), 0);
    // An empty clip id yields no usable source, so the returned id has to be checked with isValid
    // before it is relied on.
    EXPECT_FALSE(audio.isValid(audio.playOneShot(ClipId{})));
}

// An id must not reach a source created after its own was destroyed. The calls on the old id below
// have to be ignored, leaving the new source playing at its default volume.
TEST_F(SilentAudio, DestroyedSourceIdIsStale) {
    AudioSystem audio;
    audio.init(headless());
    const SourceId old = audio.createSource();
    audio.destroySource(old);
    const SourceId fresh = audio.createSource();
    EXPECT_FALSE(audio.isValid(old));
    EXPECT_TRUE(audio.isValid(fresh));
    audio.setClip(fresh, audio.loadClip(dir_ / "long.wav"));
    audio.play(fresh);
    audio.stop(old);
    audio.setVolume(old, 0);
    EXPECT_TRUE(audio.isPlaying(fresh));
    EXPECT_FLOAT_EQ(audio.volume(fresh), 1.0f);
    EXPECT_FALSE(audio.isPlaying(old));
}

TEST_F(SilentAudio, BadClipsAreRefusedWithTheirPath) {
    {
        // The inner block closes both streams, so their bytes are on disk before the loader reads
        // them.
        std::ofstream junk(dir_ / "junk.ogg", std::ios::binary);
        junk << "this is not audio";
        std::ofstream cut(dir_ / "cut.wav", std::ios::binary);
        // The explicit length is needed because the text holds zero bytes; written as a plain
        // string it would end after "RIFF". The result is a 12-byte header with no chunks behind
        // it.
        cut.write("RIFF\0\0\0\0WAVE", 12);
    }
    // One refused file and the part of the log message that tells its cause from the others.
    struct Row {
        fs::path path;
        const char* message;
    };
    const Row rows[] = {
        {dir_ / "missing.ogg", "cannot open the file"},
        {dir_ / "junk.ogg", "neither a WAV nor an Ogg Vorbis file"},
        {dir_ / "cut.wav", "without a format and a data chunk"},
    };
    AudioSystem audio;
    audio.init(headless());
    for (const Row& row : rows) {
        log::startCapture();
        EXPECT_FALSE(audio.loadClip(row.path)) << row.path;
        EXPECT_TRUE(log::capturedContains(row.path.filename().string())) << row.path;
        EXPECT_TRUE(log::capturedContains(row.message)) << row.path;
        log::stopCapture();
    }
}

TEST_F(SilentAudio, AssetRootKeepsClipPathsInsideIt) {
    AudioSystem audio;
    AudioConfig config = headless();
    config.assetRoot = dir_;
    audio.init(config);
    // A relative path is looked up under the asset root, so the bare file name is enough.
    EXPECT_TRUE(audio.loadClip("half.wav"));
    log::startCapture();
    EXPECT_FALSE(audio.loadClip("../outside.wav"));
    // This file does lie inside the root; it is refused for the form of its path alone.
    EXPECT_FALSE(audio.loadClip(dir_ / "half.wav")) << "absolute paths are refused";
    EXPECT_TRUE(log::capturedContains("leaves the asset folder"));
    log::stopCapture();
}

// The mixer driver on SDL's dummy device: the same state rules as the silent driver.
TEST_F(AudioFixture, MixerDriverKeepsTheSameState) {
    AudioSystem audio;
    AudioConfig config;
    config.sdlDriver = "dummy";
    // Asking for a device may still end in another driver, and the return value tells which one
    // was chosen. That case is a skip, not a failure.
    if (audio.init(config) != Driver::Device) {
        GTEST_SKIP() << "SDL has no dummy audio device here";
    }
    const ClipId half = audio.loadClip(dir_ / "half.wav");
    const ClipId music = audio.loadClip(kAssets / "music_gameplay.ogg");
    ASSERT_TRUE(half);
    ASSERT_TRUE(music);
    EXPECT_NEAR(audio.clipLength(half), 0.5f, 0.01f);
    EXPECT_NEAR(audio.clipLength(music), 16.0f, 0.05f);
    const SourceId s = audio.createSource();
    audio.setClip(s, half);
    audio.play(s);
    audio.update(0.4f);
    EXPECT_TRUE(audio.isPlaying(s));
    // The calls follow each other without waiting, so the end at 0.4 + 0.1 = 0.5 s has to come
    // from the update steps and not from the device's own progress.
    audio.update(0.1f);
    EXPECT_FALSE(audio.isPlaying(s));
    audio.close();
    // After close the system reports the silent driver again.
    EXPECT_EQ(audio.driver(), Driver::Silent);
}

}  // namespace
}  // namespace sky::audio
