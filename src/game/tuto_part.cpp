#include "game/tuto_part.h"

#include "game/game_manager.h"
#include "platform/scene_error.h"

namespace sky {

void TutoPart::DisableThis() {
  GameManager::Current().TutoDisable();
}

OperationTable TutoPart::Operations() const {
  static constexpr Operation kOperations[] = {SKY_OPERATION(TutoPart, DisableThis)};
  return kOperations;
}

}  // namespace sky
