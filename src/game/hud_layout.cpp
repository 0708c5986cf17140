/*
 * Finds HUD pieces by going from LevelBarUI up to its parent, then down by fixed child index,
 * afresh on each call.
 */
#include "game/hud_layout.h"

#include "game/game_manager.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

// These are sibling positions, so reordering the HUD's children means changing them too.
constexpr int kCoinPanel = 2;
constexpr int kCoinText = 0;
constexpr int kCountUpMarker = 1;
constexpr int kSoundButton = 5;
constexpr int kMutedMark = 1;  // the sound button's child over its note

}  // namespace

Node& HudNode(const GameManager& gm) {
  // The inner check catches an unset reference, the outer one a bar without a parent.
  return Require(Require(gm.LevelBarUI, "LevelBarUI").Parent(), "LevelBarUI's parent");
}

Text& CoinText(const GameManager& gm) {
  return HudNode(gm).Child(kCoinPanel).Child(kCoinText).RequireComponent<Text>();
}

Node& CountUpMarker(const GameManager& gm) {
  return HudNode(gm).Child(kCoinPanel).Child(kCountUpMarker);
}

Image& SoundButtonImage(const GameManager& gm) {
  return HudNode(gm).Child(kSoundButton).RequireComponent<Image>();
}

// Gives the node, not an Image, because SoundSet switches it with SetActive.
Node& SoundMutedMark(const GameManager& gm) {
  return HudNode(gm).Child(kSoundButton).Child(kMutedMark);
}

}  // namespace sky
