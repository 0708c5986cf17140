#pragma once
// The scene's look: materials, sprites and colours, made once and shared by every load.
// Sign kind 1 and gun type 1 share the cyan, kind 2 and type 2 the magenta, so a gun's
// bullets fly at full speed where the colours match.

#include <array>
#include <glm/glm.hpp>

#include "platform/visuals.h"

namespace sky::scene {

inline constexpr int kKinds = 2;

struct SceneLook {
  // By sign kind and gun type, from 1: entry 0 for kind (type) 1.
  std::array<MaterialRef, kKinds> kind_glow;   // particle effects around the signs
  std::array<MaterialRef, kKinds> gun_finish;  // the guns' barrels
  std::array<MaterialRef, kKinds> bullet;      // the bullets, by the firing gun's type
  std::array<SpriteRef, kKinds> sign_shape;    // the picture on a sign's count label
  std::array<glm::vec4, kKinds> kind_colour;   // the same colours for interface elements

  MaterialRef sign_body;
  MaterialRef sign_break;
  MaterialRef armed_marker;
  MaterialRef beam_ray;
  MaterialRef ground;
  MaterialRef floor_button;
  MaterialRef floor_button_lit;
  MaterialRef gun_base;
  MaterialRef laser;
  MaterialRef rocket;
  MaterialRef rocket_flame;
  MaterialRef explosion;
  MaterialRef bomb_shell;
  MaterialRef bomb_fuse;
  MaterialRef wormhole;
  MaterialRef strike_warning;

  SpriteRef laser_flash;
  SpriteRef coin;
  SpriteRef pointer;
  SpriteRef sparkle;
  SpriteRef sound;
};

SceneLook MakeSceneLook();

// A sign's shape picture, under the white digits of its count.
inline constexpr glm::vec4 kSignShapeTint{0.36f, 0.42f, 0.6f, 1.0f};

// Interface colours.
inline constexpr glm::vec4 kPanelDim{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr glm::vec4 kHudBack{0.05f, 0.07f, 0.15f, 0.8f};
inline constexpr glm::vec4 kButtonFace{0.12f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kCardFace{0.1f, 0.13f, 0.26f, 0.95f};
inline constexpr glm::vec4 kPriceTag{0.98f, 0.77f, 0.15f, 1.0f};
inline constexpr glm::vec4 kDisabledFace{0.32f, 0.33f, 0.37f, 0.9f};  // what cannot be bought
inline constexpr glm::vec4 kMutedFace{0.75f, 0.16f, 0.16f, 1.0f};     // the sound switched off
inline constexpr glm::vec4 kTextLight{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.08f, 0.08f, 0.12f, 1.0f};
inline constexpr glm::vec4 kLevelFill{0.35f, 0.9f, 0.4f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr glm::vec4 kKnockoutFlash{0.9f, 0.08f, 0.05f, 0.0f};  // its alpha flashes
// The laser flash starts transparent; its sequence sets the opacity.
inline constexpr glm::vec4 kLaserFlashColour{0.8301887f, 0.0f, 0.04883467f, 0.0f};

}  // namespace sky::scene
