#pragma once
// The makers of the game's built-in clips (all mono). Private to the audio library; the game
// asks ClipLibrary for clips by name.

#include <cstddef>
#include <vector>

namespace audio::recipes {

std::vector<float> Click();
std::vector<float> Buy();
std::vector<float> Coin();
std::vector<float> CountdownBeep();
std::vector<float> Go();
std::vector<float> FuelGlug();
std::vector<float> NitroWhoosh();
std::vector<float> NitroBurn();
std::vector<float> CrashThud();
std::vector<float> WinJingle();
std::vector<float> FailSting();
std::vector<float> RankUpFanfare();
std::vector<float> EngineHum();

std::vector<float> MenuTheme();
std::vector<float> DriveTrack1();
std::vector<float> DriveTrack2();
std::vector<float> DriveTrack3();

// The frame counts of the songs above, worked out without making them.
std::size_t MenuThemeFrames();
std::size_t DriveTrack1Frames();
std::size_t DriveTrack2Frames();
std::size_t DriveTrack3Frames();

}  // namespace audio::recipes
