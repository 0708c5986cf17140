/*
 * Passes each button press on to the current game manager, adding the field node as the argument
 * that a button cannot supply.
 */
#include "scene/debug_setter.h"

#include "game/game_manager.h"
#include "platform/scene_error.h"

namespace sky {
namespace {}  // namespace

void DebugSetter::BulletSpeed() { GameManager::Current().BulletSpeed(field); }
void DebugSetter::BtnSpeedSet() { GameManager::Current().BtnSpeedSet(field); }
void DebugSetter::BtnMinSet() { GameManager::Current().BtnMinSet(field); }
void DebugSetter::BtnMaxSet() { GameManager::Current().BtnMaxSet(field); }

OperationTable DebugSetter::Operations() const {
  // Static, so the array outlives the call. The debug panel picks its operations by these names.
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(DebugSetter, BulletSpeed), SKY_OPERATION(DebugSetter, BtnSpeedSet),
      SKY_OPERATION(DebugSetter, BtnMinSet), SKY_OPERATION(DebugSetter, BtnMaxSet)};
  return kOperations;
}

}  // namespace sky
