/*
 * Renders short clips through a Mixer and checks the output by value. Most tests play a constant
 * clip, so that any output sample directly shows the gain, and use the ramp or the sine wave where
 * the reading position matters. Output is interleaved stereo, with frame i's left sample at index
 * 2 * i. Render and Advance move the voices through their clips, while Update moves the timed
 * fades and clears away voices that are done.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/audio/AudioTestClips.h"

namespace {

using audio::Channel;
using audio::Mixer;
using audio_test::ConstantClip;
using audio_test::LastLeft;
using audio_test::Render;

// The three channel volumes are set in every case, mostly to different values, so that a voice
// scaled by the wrong channel gives a wrong level.
struct GainCase {
    Channel channel;
    float master;
    float music;
    float effects;
    float interface;
    float voice;
    float expected;  // level of a 0.5 clip
};

// The fifth row works out as 0.5 (clip) x 1 (master) x 0.8 (interface) x 0.5 (voice) = 0.2.
TEST(Mixer, GainIsMasterTimesChannelTimesVoice) {
    const GainCase cases[] = {
        {Channel::Effects, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f},
        {Channel::Effects, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 0.25f},
        {Channel::Effects, 1.0f, 0.0f, 0.3f, 0.0f, 1.0f, 0.15f},
        {Channel::Music, 1.0f, 0.25f, 0.0f, 0.0f, 1.0f, 0.125f},
        {Channel::Interface, 1.0f, 0.0f, 0.0f, 0.8f, 0.5f, 0.2f},
        {Channel::Music, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0625f},
        {Channel::Interface, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const GainCase& c : cases) {
        Mixer mixer;
        mixer.SetMasterVolume(c.master);
        mixer.SetChannelVolume(Channel::Music, c.music);
        mixer.SetChannelVolume(Channel::Effects, c.effects);
        mixer.SetChannelVolume(Channel::Interface, c.interface);
        mixer.Play({.clip = ConstantClip(0.5f, 4096), .channel = c.channel, .volume = c.voice, .loop = true});
        const auto out = Render(mixer, 512);
        // The very first frame already has the full gain: a new voice without a fade-in starts at
        // its level instead of ramping up from 0, which would blunt the start of an effect.
        EXPECT_NEAR(out[0], c.expected, 1e-5f) << "channel " << static_cast<int>(c.channel);
        EXPECT_NEAR(LastLeft(out), c.expected, 1e-5f) << "channel " << static_cast<int>(c.channel);
    }
}

TEST(Mixer, VolumeChangeRampsInsteadOfJumping) {
    Mixer mixer;
    mixer.Play({.clip = ConstantClip(0.5f, 4096), .loop = true});
    // The voice must have sounded at its old gain first. A volume set before the first render
    // applies at once, and there would be no ramp to see.
    Render(mixer, 256);
    mixer.SetMasterVolume(0.0f);
    const auto out = Render(mixer, 512);
    EXPECT_GT(out[0], 0.45f);
    // The ramp may only fall from one frame to the next, and by frame kRampFrames it must have
    // arrived at 0.
    for (int i = 1; i < Mixer::kRampFrames; ++i) EXPECT_LE(out[2 * i], out[2 * (i - 1)]);
    EXPECT_FLOAT_EQ(out[2 * Mixer::kRampFrames], 0.0f);
    EXPECT_FLOAT_EQ(LastLeft(out), 0.0f);
}

TEST(Mixer, MonoGoesToBothSidesAndStereoStaysApart) {
    Mixer mono;
    mono.Play({.clip = ConstantClip(0.25f, 100)});
    const auto a = Render(mono, 10);
    EXPECT_FLOAT_EQ(a[0], 0.25f);
    EXPECT_FLOAT_EQ(a[1], 0.25f);

    Mixer stereo;
    // The last two arguments make the clip stereo with -0.5 on the right, so swapped or blended
    // sides would show.
    stereo.Play({.clip = ConstantClip(0.25f, 100, 2, -0.5f)});
    const auto b = Render(stereo, 10);
    EXPECT_FLOAT_EQ(b[0], 0.25f);
    EXPECT_FLOAT_EQ(b[1], -0.5f);
}

TEST(Mixer, OneShotEndsWithItsClipAndLoopKeepsGoing) {
    // A one-shot sounds for its clip's frames divided by the pitch: 1000 / 2 = 500 and 1000 / 0.5
    // = 2000. A loop fills all 3000 frames at either pitch.
    const struct {
        bool loop;
        float pitch;
        int soundingFrames;  // of 3000 rendered
    } cases[] = {
        {false, 1.0f, 1000},
        {false, 2.0f, 500},
        {false, 0.5f, 2000},
        {true, 1.0f, 3000},
        {true, 2.0f, 3000},
    };
    for (const auto& c : cases) {
        Mixer mixer;
        const int id = mixer.Play({.clip = ConstantClip(0.5f, 1000), .pitch = c.pitch, .loop = c.loop});
        const auto out = Render(mixer, 3000);
        int sounding = 0;
        // The clip is 0.5 throughout, so a zero on the left can only mean that the voice has
        // ended.
        for (int i = 0; i < 3000; ++i) sounding += out[2 * static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
        EXPECT_EQ(sounding, c.soundingFrames) << "loop " << c.loop << " pitch " << c.pitch;
        EXPECT_EQ(mixer.IsPlaying(id), c.loop) << "loop " << c.loop << " pitch " << c.pitch;
        // The count is read after an Update, which clears ended voices. Zero seconds are enough,
        // since no fade has to move.
        mixer.Update(0.0f);
        EXPECT_EQ(mixer.ActiveVoiceCount(), c.loop ? 1 : 0);
    }
}

TEST(Mixer, LoopWrapsSeamlessly) {
    // A ramp clip read in several buffers must come out as the same ramp, repeated.
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<float>(i) / 100.0f);
    Mixer mixer;
    mixer.Play({.clip = audio::AudioClip::Create("ramp", 1, ramp), .loop = true});
    std::vector<float> all;
    // Five buffers of 77 frames make 385 frames. The seams at 100, 200 and 300 fall inside the
    // second, third and fourth buffer, so both wrapping within a buffer and carrying the position
    // over to the next one are covered.
    for (int chunk = 0; chunk < 5; ++chunk) {
        const auto out = Render(mixer, 77);
        for (int i = 0; i < 77; ++i) all.push_back(out[2 * static_cast<std::size_t>(i)]);
    }
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_FLOAT_EQ(all[i], ramp[i % 100]) << "frame " << i;
}

TEST(Mixer, SixteenBitClipsMixLikeTheirFloatOriginals) {
    // A bright, uneven waveform read at odd pitches, through a volume ramp, loop seam and end:
    // the 16-bit copy must follow the float one to within its rounding.
    for (const int channels : {1, 2}) {
        std::vector<float> wave;
        // Both factors change with i, so neighbouring samples differ and a position that is off by
        // a frame shows up as an error.
        for (int i = 0; i < 3001 * channels; ++i)
            wave.push_back(0.9f * std::sin(0.37f * static_cast<float>(i)) * std::cos(0.011f * static_cast<float>(i)));
        const auto exact = audio::AudioClip::Create("exact", channels, wave);
        const auto rounded = audio::AudioClip::CreateQuantized("rounded", channels, wave);
        ASSERT_NE(exact, nullptr);
        ASSERT_NE(rounded, nullptr);
        for (const float pitch : {1.0f, 0.73f, 1.9f}) {
            for (const bool loop : {false, true}) {
                Mixer a;
                Mixer b;
                for (Mixer* m : {&a, &b}) {
                    m->Play({.clip = m == &a ? exact : rounded, .volume = 0.8f, .pitch = pitch, .loop = loop,
                             .fadeOutSeconds = 0.01f});
                    // The first 700 frames settle the gain at 0.8, so the change to 0.3 is a ramp
                    // inside the buffer compared below. Together the 4700 frames pass the clip's
                    // 3001 even at pitch 0.73, where they read about 3431.
                    Render(*m, 700);
                    // The id 0 is written out: it relies on a new mixer giving its first voice
                    // that id.
                    m->SetVolume(0, 0.3f);
                }
                const auto fromFloat = Render(a, 4000);
                const auto fromPcm = Render(b, 4000);
                float largest = 0.0f;
                float worst = 0.0f;
                for (std::size_t i = 0; i < fromFloat.size(); ++i) {
                    largest = std::max(largest, std::abs(fromFloat[i]));
                    worst = std::max(worst, std::abs(fromFloat[i] - fromPcm[i]));
                }
                // Two silent mixers would also agree, so the sound has to be loud enough for the
                // comparison to mean something.
                EXPECT_GT(largest, 0.1f) << channels << " channels, pitch " << pitch << ", loop " << loop;
                // The limit is one 16-bit step. Rounding a sample is off by at most half a step,
                // and the gain makes that smaller still.
                EXPECT_LT(worst, 1.0f / 32767.0f) << channels << " channels, pitch " << pitch << ", loop " << loop;
            }
        }
    }
}

// Advance moves voices without producing sound and must end them at the same frame as Render
// would. At pitch 2 the 1000 frames last 500, so the one-shot still plays after 499 and ends with
// one more.
TEST(Mixer, AdvanceEndsVoicesLikeRender) {
    Mixer mixer;
    const int oneShot = mixer.Play({.clip = ConstantClip(0.5f, 1000), .pitch = 2.0f});
    const int loop = mixer.Play({.clip = ConstantClip(0.5f, 1000), .loop = true});
    mixer.Advance(499);
    EXPECT_TRUE(mixer.IsPlaying(oneShot));
    mixer.Advance(1);
    EXPECT_FALSE(mixer.IsPlaying(oneShot));
    // This takes the loop round its clip a hundred times in one call, far more than a single wrap.
    mixer.Advance(100000);
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST(Mixer, StopAtOnceRampsOutAndFreesTheVoice) {
    Mixer mixer;
    // The one-second fade-out must be ignored, as the stop below asks for none. If it were used,
    // frame kRampFrames would still be loud.
    const int id = mixer.Play({.clip = ConstantClip(0.5f, 10000), .fadeOutSeconds = 1.0f});
    Render(mixer, 64);
    mixer.Stop(id, false);
    // The voice counts as stopped at once, although its last ramp is still to be rendered.
    EXPECT_FALSE(mixer.IsPlaying(id));
    const auto out = Render(mixer, 512);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * Mixer::kRampFrames], 0.0f);
    mixer.Update(0.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST(Mixer, StopAtOnceLetsTheClipGoAndRampsOutLikeAVolumeCut) {
    // Stopping at once and setting the volume to 0 ramp the same gain over the same frames, so
    // they must sound the same; only the stopped voice may let its clip go before rendering.
    // Cases stop mid-clip, across a loop's seam, inside a one-shot's end fade and just before
    // a one-shot's end, at several pitches, in both sample formats and channel counts.
    const struct {
        // At pitch 1.9, 1550 frames reach position 2945, so the seam at 3001 comes about 30 frames
        // into the ramp. At pitch 16, 150 frames reach 2400 and the clip ends some 38 frames
        // later. In the last row the clip ran out at frame 3001, before the stop.
        bool loop;
        float pitch;
        int before;  // frames rendered before stopping
    } cases[] = {{true, 1.0f, 700}, {true, 1.9f, 1550}, {true, 0.0625f, 300}, {false, 0.73f, 2000},
                 {false, 1.0f, 2950}, {false, 16.0f, 150}, {false, 1.0f, 4000}};
    for (const int channels : {1, 2}) {
        std::vector<float> wave;
        for (int i = 0; i < 3001 * channels; ++i)
            wave.push_back(0.9f * std::sin(0.37f * static_cast<float>(i)) * std::cos(0.011f * static_cast<float>(i)));
        for (const bool pcm : {false, true}) {
            for (const auto& c : cases) {
                const auto name = std::to_string(channels) + " channels, " + (pcm ? "16-bit" : "float") + ", loop " +
                                  std::to_string(c.loop) + ", pitch " + std::to_string(c.pitch);
                Mixer stopped;
                Mixer silenced;
                // One id serves both mixers, because each is new and plays a single voice.
                int id = -1;
                std::weak_ptr<const audio::AudioClip> watch;
                for (Mixer* m : {&stopped, &silenced}) {
                    auto clip = pcm ? audio::AudioClip::CreateQuantized("wave", channels, wave)
                                    : audio::AudioClip::Create("wave", channels, wave);
                    // Each mixer gets a clip object of its own, and only the stopped one is
                    // watched. With a shared clip the silenced mixer would keep it alive.
                    if (m == &stopped) watch = clip;
                    // Moving the clip in leaves the mixer as its only owner, so the weak pointer
                    // shows exactly when the mixer lets go.
                    id = m->Play({.clip = std::move(clip), .volume = 0.8f, .pitch = c.pitch, .loop = c.loop,
                                  .fadeOutSeconds = 0.02f});
                    Render(*m, c.before);
                }
                stopped.Stop(id, false);
                silenced.SetVolume(id, 0.0f);
                // A one-shot that already ran out lets its clip go at the next update, as before.
                const bool sounding = c.loop || static_cast<float>(c.before) * c.pitch < 3001.0f;
                // For the row that has already ended, 4000 x 1 is past 3001, so the clip must
                // still be held here and goes only with the Update below.
                EXPECT_EQ(watch.expired(), sounding) << name;
                const auto a = Render(stopped, 300);
                const auto b = Render(silenced, 300);
                for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << name << ", sample " << i;
                stopped.Update(0.0f);
                EXPECT_TRUE(watch.expired()) << name;
                EXPECT_EQ(stopped.ActiveVoiceCount(), 0) << name;
            }
        }
    }
}

// Fades follow the seconds given to Update, not the frames rendered. The fade-in adds 0.25 for a
// quarter second and stops at 1 although 1.25 s have passed; the two-second fade-out then takes
// 0.5 off per second and ends the voice at 0.
TEST(Mixer, FadeInAndFadeOutFollowRealTime) {
    Mixer mixer;
    const int id = mixer.Play({.clip = ConstantClip(0.5f, 4096), .loop = true, .fadeInSeconds = 1.0f,
                               .fadeOutSeconds = 2.0f});
    const struct {
        float delta;
        bool stop;
        float level;
        bool playing;
    } steps[] = {
        {0.0f, false, 0.0f, true},   {0.25f, false, 0.25f, true}, {0.5f, false, 0.75f, true},
        {0.5f, false, 1.0f, true},   {0.0f, true, 1.0f, true},    {1.0f, false, 0.5f, true},
        {0.5f, false, 0.25f, true},  {0.5f, false, 0.0f, false},
    };
    for (const auto& s : steps) {
        if (s.stop) mixer.Stop(id, true);
        mixer.Update(s.delta);
        EXPECT_NEAR(mixer.FadeLevel(id), s.level, 1e-5f);
        EXPECT_EQ(mixer.IsPlaying(id), s.playing);
        // This buffer takes up the gain ramp from the previous step, so that the next one is
        // level.
        Render(mixer, 256);
        EXPECT_NEAR(LastLeft(Render(mixer, 256)), 0.5f * s.level, 1e-5f);
    }
}

TEST(Mixer, OneShotWithFadeOutFadesOverItsLastSeconds) {
    // One second of sound with a half-second fade-out: full level until 0.5 s, then a line to 0.
    Mixer mixer;
    mixer.Play({.clip = ConstantClip(0.5f, Mixer::kSampleRate), .fadeOutSeconds = 0.5f});
    const auto out = Render(mixer, Mixer::kSampleRate);
    // A time becomes a frame number through the sample rate, and doubling it finds the left
    // sample. Halfway down the fade, at 0.75 s, the 0.5 clip should be at 0.25, and at 0.99 s at
    // 0.5 x 0.02 = 0.01.
    const auto levelAt = [&](float seconds) { return out[2 * static_cast<std::size_t>(seconds * Mixer::kSampleRate)]; };
    EXPECT_NEAR(levelAt(0.25f), 0.5f, 1e-4f);
    EXPECT_NEAR(levelAt(0.75f), 0.25f, 0.01f);
    EXPECT_NEAR(levelAt(0.99f), 0.01f, 0.01f);
}

// Four voices at 0.9 add up to 3.6, and the sum is cut to 1.
TEST(Mixer, OutputIsClamped) {
    Mixer mixer;
    for (int i = 0; i < 4; ++i) mixer.Play({.clip = ConstantClip(0.9f, 100)});
    const auto out = Render(mixer, 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

// Callers may keep the -1 of a failed Play, or the id of a voice long gone, and pass it on without
// checking it first.
TEST(Mixer, NullClipsAndUnknownIdsAreHarmless) {
    Mixer mixer;
    EXPECT_EQ(mixer.Play({}), -1);
    EXPECT_EQ(mixer.Play({.clip = audio::AudioClip::Create("empty", 1, {})}), -1);
    mixer.Stop(42, true);
    mixer.SetPitch(42, 2.0f);
    mixer.SetVolume(-1, 0.5f);
    EXPECT_FALSE(mixer.IsPlaying(42));
    EXPECT_EQ(LastLeft(Render(mixer, 16)), 0.0f);
}

// With every voice taken, a new sound replaces the one-shot that started first, so ids.front()
// goes, ids[1] stays and the count does not change. Loops are not given up: when all voices loop,
// the new sound is refused with -1.
TEST(Mixer, FullMixerDropsTheOldestOneShotButNeverALoop) {
    engine::ScopedLogCapture log;
    Mixer mixer;
    const auto clip = ConstantClip(0.01f, 1000);
    std::vector<int> ids;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ids.push_back(mixer.Play({.clip = clip}));
    const int extra = mixer.Play({.clip = clip});
    EXPECT_GE(extra, 0);
    EXPECT_FALSE(mixer.IsPlaying(ids.front()));
    EXPECT_TRUE(mixer.IsPlaying(ids[1]));
    EXPECT_EQ(mixer.ActiveVoiceCount(), Mixer::kMaxVoices);

    Mixer loops;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) loops.Play({.clip = clip, .loop = true});
    EXPECT_EQ(loops.Play({.clip = clip}), -1);
    EXPECT_EQ(loops.Play({.clip = clip}), -1);
    // Two sounds were refused but only one message is logged, so a mixer that stays full does not
    // fill the log.
    EXPECT_EQ(log.CountContaining("voices are looping"), 1);
}

TEST(Mixer, AbsurdParametersAreTamed) {
    Mixer mixer;
    // The volume of 7 counts as 1, which is why the 0.5 clip comes out at 0.5 below. The negative
    // pitch neither ends the loop nor silences it.
    const int id = mixer.Play({.clip = ConstantClip(0.5f, 1000), .volume = 7.0f, .pitch = -3.0f, .loop = true});
    // NaN must become 0 here, since a NaN gain would spread to every sample it is multiplied with.
    mixer.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.MasterVolume(), 0.0f);
    mixer.SetMasterVolume(1.0f);
    const auto out = Render(mixer, 2000);
    EXPECT_FLOAT_EQ(LastLeft(out), 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(id));
}

}  // namespace
