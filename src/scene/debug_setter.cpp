#include "scene/debug_setter.h"

#include "game/game_manager.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

GameManager& Manager() { return Require(GameManager::Instance(), "GameManager.Instance"); }

}  // namespace

void DebugSetter::BulletSpeed() { Manager().BulletSpeed(field); }
void DebugSetter::BtnSpeedSet() { Manager().BtnSpeedSet(field); }
void DebugSetter::BtnMinSet() { Manager().BtnMinSet(field); }
void DebugSetter::BtnMaxSet() { Manager().BtnMaxSet(field); }

OperationTable DebugSetter::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(DebugSetter, BulletSpeed), SKY_OPERATION(DebugSetter, BtnSpeedSet),
      SKY_OPERATION(DebugSetter, BtnMinSet), SKY_OPERATION(DebugSetter, BtnMaxSet)};
  return kOperations;
}

}  // namespace sky
