#pragma once
// The engine names game code uses unqualified.

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace game {
using engine::Application;
using engine::Component;
using engine::EndOfFrame;
using engine::GameObject;
using engine::Log;
using engine::NextFrame;
using engine::Ref;
using engine::Resources;
using engine::Routine;
using engine::RoutineHandle;
using engine::Scene;
using engine::SettingsStore;
using engine::Time;
using engine::Transform;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;
}  // namespace game
