#pragma once
// The guns as the hazards see them: knocking one out, its holder gauge, and whether any
// gun is left in play. Beams and rockets knock guns out alike; the gun holder refills.

namespace sky {

class GameManager;
class Gun;
class Image;

// Gun `k` (0 or 1) of the game manager.
Gun& GunOf(const GameManager& gm, int k);
// The holder gauge of gun `k`: child 0 of the gun holder's child k.
Image& HolderGauge(const GameManager& gm, int k);
// Takes gun `k` out of play: node hidden, no lane, no move, an empty gauge.
void KnockOut(GameManager& gm, int k);
// Both guns' nodes are hidden: the run is over.
bool NoGunInPlay(const GameManager& gm);

}  // namespace sky
