/*
 * Fills the game-over card's two texts and switches its new-record node.
 */
#include "menus/game_over_card.h"

#include <algorithm>
#include <string>

#include "game/game_manager.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/scene_error.h"

namespace sky {

void GameOverCard::Fill(int32_t score, int32_t record) {
  // Compared before ShownScore converts anything; a run that only equals the record does not
  // count.
  const bool beaten = score > record;
  Require(scoreTxt, "scoreTxt").text = "SCORE " + std::to_string(ShownScore(score));
  Require(recordTxt, "recordTxt").text =
      "RECORD " + std::to_string(ShownScore(std::max(score, record)));
  Require(newRecord, "newRecord").SetActive(beaten);
}

}  // namespace sky
