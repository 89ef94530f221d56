/*
 * Drives a silent SoundManager through its public calls and measures what its mixer would put out.
 * Update moves fades and playback by the seconds given, and Level then renders from the mixer to
 * read the loudness of everything at once. Because clips are constant, the expected levels are
 * plain products of clip level, volumes and fade. The tests cover music with its fades and scene
 * changes, songs still waiting for their clip, the volume settings and the shared instance.
 */
#include "platform/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/audio/AudioTestClips.h"

namespace {

using audio::SoundManager;
using audio_test::ConstantClip;
using audio_test::LastLeft;
using audio_test::Render;

// Level of everything playing, past any gain ramp.
float Level(SoundManager& sound) {
    // The first buffer takes up any gain ramp and the second is measured. Each call thus plays 512
    // frames, which is why the one-shots measured this way use long clips.
    Render(sound.GetMixer(), 256);
    return LastLeft(Render(sound.GetMixer(), 256));
}

TEST(SoundManager, TestsAndHeadlessRunsAreSilent) {
    EXPECT_TRUE(SoundManager::Create(true)->IsSilent());
}

// Each way of starting a sound answers a null clip with -1, and the calls that take an id accept
// that -1 again, so a missing clip needs no special case in the caller.
TEST(SoundManager, NullClipsPlayNothing) {
    auto sound = SoundManager::Create(true);
    EXPECT_EQ(sound->PlayMusic(nullptr, 1.0f, true, true, 1.0f, 1.0f), -1);
    EXPECT_EQ(sound->PlaySound(nullptr), -1);
    EXPECT_EQ(sound->PlayUISound(nullptr), -1);
    EXPECT_EQ(sound->PlayLoop(nullptr), -1);
    sound->StopMusic(-1);
    sound->SetVoicePitch(-1, 2.0f);
    sound->StopAllMusic();
    sound->OnSceneChanged();
    sound->Update(0.1f);
    EXPECT_EQ(sound->GetMixer().ActiveVoiceCount(), 0);
}

TEST(SoundManager, MusicFadesInOverRealTime) {
    auto sound = SoundManager::Create(true);
    // The arguments after the clip are the volume, whether it loops, whether it survives a scene
    // change, and the fade-in and fade-out in seconds.
    const int id = sound->PlayMusic(ConstantClip(0.5f, 44100), 0.8f, true, false, 2.0f, 0.0f);
    ASSERT_GE(id, 0);
    // A quarter second of a two-second fade is an eighth of the way: 0.5 x 0.8 x 1/8 = 0.05.
    for (const float expected : {0.0f, 0.05f, 0.1f, 0.15f, 0.2f}) {
        EXPECT_NEAR(Level(*sound), expected, 1e-4f);
        sound->Update(0.25f);
    }
    // These 2.5 s come on top of the 1.25 s above and pass the end of the fade. The level must
    // rest at 0.5 x 0.8 = 0.4 and not rise further.
    for (int i = 0; i < 10; ++i) sound->Update(0.25f);
    EXPECT_NEAR(Level(*sound), 0.4f, 1e-4f);
}

// The tracks have fade-outs of 0, 1 and 0.5 s. After half a second only the slow one is left, at
// half of 0.25 = 0.125.
TEST(SoundManager, StopFadesEachTrackByItsOwnFadeOut) {
    auto sound = SoundManager::Create(true);
    const int quick = sound->PlayMusic(ConstantClip(0.25f, 44100), 1.0f, true, true, 0.0f, 0.0f);
    const int slow = sound->PlayMusic(ConstantClip(0.25f, 44100), 1.0f, true, true, 0.0f, 1.0f);
    const int single = sound->PlayMusic(ConstantClip(0.25f, 44100), 1.0f, true, true, 0.0f, 0.5f);
    sound->StopMusic(single);
    // This also reaches the track stopped just before, whose half-second fade must still end on
    // time.
    sound->StopAllMusic();
    EXPECT_FALSE(sound->IsPlaying(quick));
    sound->Update(0.5f);
    EXPECT_TRUE(sound->IsPlaying(slow));
    EXPECT_FALSE(sound->IsPlaying(single));
    EXPECT_NEAR(Level(*sound), 0.125f, 1e-4f);
    sound->Update(0.5f);
    EXPECT_FALSE(sound->IsPlaying(slow));
    EXPECT_EQ(Level(*sound), 0.0f);
}

// The hum is a loop but not music, so a scene change leaves it alone whatever the music does.
TEST(SoundManager, SceneChangeStopsOnlyMusicThatDoesNotPersist) {
    for (const bool persist : {true, false}) {
        auto sound = SoundManager::Create(true);
        const int music = sound->PlayMusic(ConstantClip(0.5f, 44100), 1.0f, true, persist, 0.0f, 1.0f);
        const int hum = sound->PlayLoop(ConstantClip(0.1f, 1000));
        sound->OnSceneChanged();
        // Seventy steps of 1/60 s are about 1.17 s, enough for the one-second fade-out to finish.
        for (int i = 0; i < 70; ++i) sound->Update(1.0f / 60.0f);
        EXPECT_EQ(sound->IsPlaying(music), persist) << "persist " << persist;
        EXPECT_TRUE(sound->IsPlaying(hum)) << "persist " << persist;
    }
}

TEST(SoundManager, MusicWaitingForItsClipStartsOnceReadyUnlessCalledOff) {
    // Stopping all music calls off a waiting song even if it persists. A scene change calls off
    // only one that does not, the same rule as for music already playing.
    const struct {
        const char* meanwhile;
        bool persist;
        bool plays;
    } cases[] = {
        {"nothing", false, true},
        {"stop all", true, false},
        {"scene change", false, false},
        {"scene change", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.meanwhile) + (c.persist ? ", persisting" : ""));
        auto sound = SoundManager::Create(true);
        auto request = std::make_shared<audio::ClipRequest>("song");
        // There is no voice yet, so the caller gets -1, the same value as for a failure, and has
        // no id for stopping this song later.
        EXPECT_EQ(sound->PlayMusicWhenReady(request, 1.0f, true, c.persist, 0.0f, 0.0f), -1);
        sound->Update(0.1f);
        EXPECT_EQ(Level(*sound), 0.0f) << "nothing to play yet";
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        if (c.meanwhile == std::string("stop all")) sound->StopAllMusic();
        if (c.meanwhile == std::string("scene change")) sound->OnSceneChanged();
        // The request is filled by hand in place of the worker, which fixes the moment when the
        // song becomes ready.
        request->Fulfil(ConstantClip(0.5f, 44100));
        EXPECT_EQ(Level(*sound), 0.0f) << "starts at the next update";
        sound->Update(0.1f);
        EXPECT_NEAR(Level(*sound), c.plays ? 0.5f : 0.0f, 1e-5f);
        const std::weak_ptr<const audio::ClipRequest> watch = request;
        // The test drops its own reference, so the request can survive only if the manager still
        // holds it. It must be gone whether the song started or was called off.
        request.reset();
        EXPECT_TRUE(watch.expired()) << "the manager keeps the clip, not the request";
    }
}

// A request that is already filled skips the wait: the caller gets a real voice id and sound
// without an Update in between.
TEST(SoundManager, MusicWhoseClipIsReadyStartsAtOnce) {
    auto sound = SoundManager::Create(true);
    auto request = std::make_shared<audio::ClipRequest>("song");
    request->Fulfil(ConstantClip(0.25f, 44100));
    const int id = sound->PlayMusicWhenReady(request, 1.0f, true, false, 0.0f, 0.0f);
    EXPECT_TRUE(sound->IsPlaying(id));
    EXPECT_NEAR(Level(*sound), 0.25f, 1e-5f);
    EXPECT_EQ(sound->PlayMusicWhenReady(nullptr, 1.0f, true, false, 0.0f, 0.0f), -1);
}

TEST(SoundManager, GlobalVolumesReachTheRightChannels) {
    // The sound volume scales effects and interface sounds alike, as in 0.2 x 0.25 = 0.05 for
    // both, while the music volume touches music alone.
    const struct {
        float music;
        float sound;
        float expectedMusic;
        float expectedEffect;
        float expectedInterface;
    } cases[] = {
        {1.0f, 1.0f, 0.2f, 0.2f, 0.2f},
        {0.5f, 1.0f, 0.1f, 0.2f, 0.2f},
        {1.0f, 0.25f, 0.2f, 0.05f, 0.05f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        auto sound = SoundManager::Create(true);
        sound->SetMusicVolume(c.music);
        sound->SetSoundVolume(c.sound);
        const auto clip = ConstantClip(0.2f, 44100);
        const int music = sound->PlayMusic(clip, 1.0f, true, false, 0.0f, 0.0f);
        EXPECT_NEAR(Level(*sound), c.expectedMusic, 1e-5f);
        // With a fade-out of 0 the track is gone by the time Level measures, so the next reading
        // holds the effect alone.
        sound->StopMusic(music);
        // A loop stands in for an effect here because it cannot run out between the readings.
        const int effect = sound->PlayLoop(clip);
        EXPECT_NEAR(Level(*sound), c.expectedEffect, 1e-5f);
        sound->StopSound(effect);
        sound->PlayUISound(clip);
        EXPECT_NEAR(Level(*sound), c.expectedInterface, 1e-5f);
    }
}

TEST(SoundManager, MasterVolumeZeroSilencesEverything) {
    auto sound = SoundManager::Create(true);
    const auto clip = ConstantClip(0.1f, 44100);
    sound->PlayMusic(clip, 1.0f, true, true, 0.0f, 0.0f);
    sound->PlaySound(clip);
    sound->PlayUISound(clip);
    sound->PlayLoop(clip, 1.0f, 1.5f);
    // Four voices of 0.1 add up to 0.4. The loop's pitch of 1.5 does not matter, since a constant
    // clip sounds equally loud at any speed.
    EXPECT_NEAR(Level(*sound), 0.4f, 1e-5f);
    sound->SetMasterVolume(0.0f);
    EXPECT_EQ(Level(*sound), 0.0f);
    // Silencing must not end the voices: they return at the same level once the volume is back.
    sound->SetMasterVolume(1.0f);
    EXPECT_NEAR(Level(*sound), 0.4f, 1e-5f);
}

// Nothing is rendered here, so Update alone has to move playback on. Otherwise code that waits for
// a sound to end would wait for good in a silent run.
TEST(SoundManager, SilentPlaybackStillEndsSoundsOnTime) {
    auto sound = SoundManager::Create(true);
    const int effect = sound->PlaySound(ConstantClip(0.5f, 22050));                         // 0.5 s
    const int track = sound->PlayMusic(ConstantClip(0.5f, 44100), 1.0f, false, true, 0.0f, 0.2f);  // 1 s
    const int hum = sound->PlayLoop(ConstantClip(0.5f, 4410), 1.0f, 2.0f);
    // Half a second is 30 steps and one second 60, so the checks sit one step before and one after
    // each end. Staying a step away keeps the rounding of 1/60 from deciding the result.
    const struct {
        int frames;  // of 1/60 s
        bool effect;
        bool track;
    } checkpoints[] = {{29, true, true}, {31, false, true}, {59, false, true}, {61, false, false}};
    // Counts on across the checkpoints, so each row gives the total number of steps since the
    // start.
    int elapsed = 0;
    for (const auto& c : checkpoints) {
        for (; elapsed < c.frames; ++elapsed) sound->Update(1.0f / 60.0f);
        EXPECT_EQ(sound->IsPlaying(effect), c.effect) << "after " << elapsed << " frames";
        EXPECT_EQ(sound->IsPlaying(track), c.track) << "after " << elapsed << " frames";
        EXPECT_TRUE(sound->IsPlaying(hum));
    }
}

TEST(SoundManager, LoopPitchAndVolumeFollowTheCaller) {
    auto sound = SoundManager::Create(true);
    const int hum = sound->PlayLoop(ConstantClip(0.5f, 1000), 0.5f, 1.0f);
    EXPECT_NEAR(Level(*sound), 0.25f, 1e-5f);
    sound->SetVoiceVolume(hum, 1.0f);
    // Tripling the pitch must leave the level alone; the rise from 0.25 to 0.5 comes from the
    // volume.
    sound->SetVoicePitch(hum, 3.0f);
    EXPECT_NEAR(Level(*sound), 0.5f, 1e-5f);
    sound->StopSound(hum);
    EXPECT_FALSE(sound->IsPlaying(hum));
    EXPECT_EQ(Level(*sound), 0.0f);
}

TEST(SoundManager, GlobalInstanceIsSilentUntilOneIsInstalled) {
    // Clears whatever an earlier test may have installed, so that Instance() falls back to its
    // silent default.
    SoundManager::InstallInstance(nullptr);
    SoundManager& first = SoundManager::Instance();
    EXPECT_TRUE(first.IsSilent());
    EXPECT_EQ(&first, &SoundManager::Instance());

    auto own = SoundManager::Create(true);
    // The plain pointer is taken before ownership moves to the installed slot, because own is null
    // afterwards.
    SoundManager* installed = own.get();
    SoundManager::InstallInstance(std::move(own));
    EXPECT_EQ(&SoundManager::Instance(), installed);
    // Uninstalls the manager again, so that later tests in this process do not share its state.
    SoundManager::InstallInstance(nullptr);
}

}  // namespace
