/*
 * Gives game code static access to one bound TimeState, with a fallback state in its place while
 * none is bound, so a read has something to read from.
 */
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
TimeState g_fallback;
TimeState* g_state = &g_fallback;
}  // namespace

TimeState& Time::State() { return *g_state; }
// The state is not owned: whoever binds it must bind null or another one before it goes away.
void Time::Bind(TimeState* state) { g_state = state ? state : &g_fallback; }

float Time::DeltaTime() { return g_state->inFixedStep ? g_state->fixedDeltaTime : g_state->deltaTime; }
float Time::UnscaledDeltaTime() { return g_state->unscaledDeltaTime; }
double Time::GameTime() { return g_state->gameTime; }
double Time::UnscaledTime() { return g_state->unscaledTime; }
double Time::RealtimeSinceStartup() { return g_state->realtimeSinceStartup; }
float Time::TimeScale() { return g_state->timeScale; }
void Time::SetTimeScale(float scale) { g_state->timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return g_state->fixedDeltaTime; }
// Zero, negative and NaN steps become 0.0001, so a loop that uses up time in fixed steps still
// ends.
void Time::SetFixedDeltaTime(float step) { g_state->fixedDeltaTime = std::max(0.0001f, step); }
std::uint64_t Time::FrameCount() { return g_state->frameCount; }
bool Time::InFixedStep() { return g_state->inFixedStep; }

}  // namespace engine
