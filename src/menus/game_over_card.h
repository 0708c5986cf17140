#pragma once
// The card of the game-over panel: the run's score, the record, and "new record" when the
// run beat it. Scores as the player sees them.

#include <cstdint>

#include "platform/component.h"

namespace sky {

class Node;
class Text;

class GameOverCard : public Component {
 public:
  Text* scoreTxt = nullptr;
  Text* recordTxt = nullptr;
  Node* newRecord = nullptr;

  // `score` and `record` in the game's internal units; `record` as it stood before the run.
  void Fill(int32_t score, int32_t record);
};

}  // namespace sky
