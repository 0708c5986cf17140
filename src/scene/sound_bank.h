#pragma once
// The game's nine sounds, synthesized once at start-up (no sound files ship), and the
// audio sources that play them.

#include "platform/audio_clip.h"

namespace sky {
class GameManager;
class Node;
}  // namespace sky

namespace sky::scene {

struct SoundBank {
  AudioClipRef shoot;  // loops while a gun fires
  AudioClipRef bomb_explode;
  AudioClipRef upgrade;
  AudioClipRef game_over;
  AudioClipRef level_up;
  AudioClipRef ufo_destroy;
  AudioClipRef menu;  // loops
  AudioClipRef bg;    // loops: the in-run music
  AudioClipRef rocket;
};

SoundBank MakeSoundBank();

// One child of `parent` per sound, named after the game manager's field, with its audio
// source wired into `gm`.
void AddSoundSources(Node& parent, const SoundBank& sounds, GameManager& gm);

}  // namespace sky::scene
