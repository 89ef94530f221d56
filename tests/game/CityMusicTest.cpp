// The location root's music: new tracks are made on the sound library's worker thread while
// the frames run on, and nothing is left playing or held when the city goes mid-make.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/core/ZarvicGame.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundManager.h"
#include "platform/engine/Random.h"
#include "tests/support/GameFixture.h"

namespace {

using audio::ClipLibrary;

int Voices() { return audio::SoundManager::Instance().GetMixer().ActiveVoiceCount(); }

class CityMusicTest : public testing_support::GameFixture {
protected:
    CityMusicTest() { LoadEmptyScene("City"); }

    game::ZarvicGame* MakeRoot() {
        auto* root = engine::GameObject::Create("root")->AddComponent<game::ZarvicGame>();
        root->_mainsAudioClip = {audio::clips::kDriveMusic1, audio::clips::kDriveMusic2, audio::clips::kDriveMusic3};
        return root;
    }
    // One frame, paced like a real one while there is no music (so the worker gets its time).
    void PacedFrame() {
        if (Voices() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
};

TEST_F(CityMusicTest, EveryNewTrackIsMadeOnceOffTheMainThreadAndPlays) {
    engine::Random::InitState(7);
    game::ZarvicGame* root = MakeRoot();
    const ClipLibrary::SongCounts before = ClipLibrary::Songs();
    root->PlayMainMusic();
    int changes = 0;
    int silentFrames = 0;
    int mostHeld = 0;
    int track = root->IndexSound();
    constexpr int kFrames = 60 * 200;  // six turns or more of half a minute each: two picks at least
    for (int frame = 0; frame < kFrames; ++frame) {
        PacedFrame();
        if (root->IndexSound() != track) ++changes;
        track = root->IndexSound();
        if (Voices() == 0) ++silentFrames;
        mostHeld = std::max(mostHeld, ClipLibrary::Songs().held);
    }
    ASSERT_GE(changes, 1) << "the run should reach another track";
    const ClipLibrary::SongCounts after = ClipLibrary::Songs();
    EXPECT_EQ(after.madeByCallers, before.madeByCallers) << "the main thread made a song";
    EXPECT_EQ(after.madeOnWorker, before.madeOnWorker + changes + 1) << "each track once per turn of picks";
    EXPECT_LE(mostHeld, 2) << "at most the track playing and the one replacing it";
    EXPECT_GT(Voices(), 0);
    // Silence only while a new track is made, a few paced frames each time.
    EXPECT_LT(silentFrames, kFrames / 20);
}

TEST_F(CityMusicTest, LeavingTheCityWhileItsTrackIsMadeStartsAndKeepsNothing) {
    const int byCallers = ClipLibrary::Songs().madeByCallers;
    MakeRoot()->PlayMainMusic();
    LoadEmptyScene("Menu");  // the root goes with the city
    // The worker takes its songs in turn: once this one is made, the city's is settled.
    const audio::ClipRequestPtr marker = ClipLibrary::Prepare(audio::clips::kMenuMusic);
    ASSERT_TRUE(RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return marker->Ready();
        },
        60000));
    Frames(2);
    EXPECT_EQ(Voices(), 0);
    EXPECT_EQ(ClipLibrary::Songs().held, 1) << "only the marker";
    EXPECT_EQ(ClipLibrary::Songs().madeByCallers, byCallers);
}

TEST_F(CityMusicTest, ShuttingDownWhileItsTrackIsMadeIsSafe) {
    MakeRoot()->PlayMainMusic();
    Frames(1);
    // The fixture now takes the engine and the sound manager down with the song in the making.
}

}  // namespace
