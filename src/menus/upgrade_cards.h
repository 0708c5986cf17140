#pragma once
// The look of the level-up's upgrade cards: a card whose price the coins do not cover looks
// disabled (its face and price tag greyed), and a tap on it says how many coins are missing.
// On the level-up panel, so it only watches while the panel is up.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/component.h"

namespace sky {

class GameManager;
class Image;
class Text;

class UpgradeCards : public Component {
 public:
  static constexpr int kCards = 3;  // bullet power, bullet speed, laser

  std::array<Image*, kCards> faces{};
  std::array<Image*, kCards> priceTags{};
  std::array<const char*, kCards> captions{"", "", ""};  // the cards' names
  Text* note = nullptr;  // the panel's line that says why a purchase was refused
  glm::vec4 faceColour{1.0f};
  glm::vec4 priceColour{1.0f};
  glm::vec4 disabledColour{0.5f};

  void OnEnable() override;  // the panel's own hint comes back with each level-up
  void Update() override;

  // Tells the player how many coins the next level of `card`'s upgrade, now at `level`, needs.
  void SayWhy(int card, int32_t level, int32_t coins);

 private:
  static int32_t LevelOf(const GameManager& gm, int card);
};

}  // namespace sky
