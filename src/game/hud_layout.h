#pragma once
// The interface pieces the game manager reaches through its references, by child index:
// the HUD node is the parent of `LevelBarUI`; its child 2 holds the coin display (child 0)
// and the count-up marker (child 1), its child 5 is the sound button, whose child 1 is the
// mark shown over its note while the sound is off.

namespace sky {

class GameManager;
class Image;
class Node;
class Text;

Node& HudNode(const GameManager& gm);
Text& CoinText(const GameManager& gm);
Node& CountUpMarker(const GameManager& gm);
Image& SoundButtonImage(const GameManager& gm);
Node& SoundMutedMark(const GameManager& gm);

}  // namespace sky
