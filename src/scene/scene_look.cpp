/*
 * Makes the materials and sprites that the scene shares, and gathers them in one SceneLook. Three
 * small factories wrap each in a shared pointer to const, so a user can hold one but not recolour
 * it for the others. The per-kind arrays all repeat the same pair of colours in the same order,
 * which keeps guns, bullets and signs matched.
 */
#include "scene/scene_look.h"

#include <memory>
#include <string>

namespace sky::scene {
namespace {

constexpr glm::vec4 kCyan{0.1f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kMagenta{1.0f, 0.25f, 0.75f, 1.0f};
// How much of its own colour a glowing material gives off.
constexpr float kGlow = 0.6f;

// Zero emission: the surface gives off no light of its own.
MaterialRef Plain(std::string name, glm::vec4 colour) {
  return std::make_shared<const Material>(Material{std::move(name), colour, glm::vec3(0.0f)});
}

MaterialRef Glowing(std::string name, glm::vec4 colour) {
  // Only red, green and blue are scaled, and alpha stays with the base colour. Cyan gives off
  // (0.06, 0.51, 0.6).
  return std::make_shared<const Material>(
      Material{std::move(name), colour, glm::vec3(colour) * kGlow});
}

SpriteRef Picture(std::string name, Sprite::Kind kind) {
  return std::make_shared<const Sprite>(Sprite{std::move(name), kind});
}

}  // namespace

SceneLook MakeSceneLook() {
  // Every reference starts empty, so a field added to SceneLook needs its own line here.
  SceneLook look;
  look.kind_colour = {kCyan, kMagenta};
  // Glow, finish and bullet are separate materials even where the colours agree, so one can be
  // changed alone. To recolour a kind everywhere, change its constant.
  look.kind_glow = {Glowing("KindGlow1", kCyan), Glowing("KindGlow2", kMagenta)};
  look.gun_finish = {Glowing("GunFinish1", kCyan), Glowing("GunFinish2", kMagenta)};
  look.bullet = {Glowing("Bullet1", kCyan), Glowing("Bullet2", kMagenta)};
  // The kinds differ in shape as well as colour, so they can be told apart without seeing the
  // colour.
  look.sign_shape = {Picture("ShapeCircle", Sprite::Kind::kCircle),
                     Picture("ShapeDiamond", Sprite::Kind::kDiamond)};

  look.sign_body = Plain("SignBody", {0.22f, 0.24f, 0.32f, 1.0f});
  look.sign_break = Glowing("SignBreak", {1.0f, 0.6f, 0.15f, 1.0f});
  look.armed_marker = Glowing("ArmedMarker", {1.0f, 0.15f, 0.1f, 1.0f});
  // An alpha below 1 passes through unchanged; the glow is worked out from the colour alone.
  look.beam_ray = Glowing("BeamRay", {1.0f, 0.3f, 0.2f, 0.85f});
  look.ground = Plain("Ground", {0.1f, 0.12f, 0.2f, 1.0f});
  look.floor_button = Plain("FloorButton", {0.2f, 0.26f, 0.42f, 1.0f});
  look.floor_button_lit = Glowing("FloorButtonLit", {0.45f, 0.8f, 1.0f, 1.0f});
  look.gun_base = Plain("GunBase", {0.55f, 0.58f, 0.66f, 1.0f});
  look.laser = Glowing("Laser", {0.83f, 0.0f, 0.05f, 1.0f});
  look.rocket = Plain("Rocket", {0.85f, 0.85f, 0.88f, 1.0f});
  look.rocket_flame = Glowing("RocketFlame", {1.0f, 0.55f, 0.1f, 1.0f});
  look.explosion = Glowing("Explosion", {1.0f, 0.45f, 0.05f, 1.0f});
  look.bomb_shell = Plain("BombShell", {0.12f, 0.12f, 0.14f, 1.0f});
  look.bomb_fuse = Glowing("BombFuse", {1.0f, 0.8f, 0.2f, 1.0f});
  look.wormhole = Glowing("Wormhole", {0.55f, 0.3f, 1.0f, 1.0f});
  look.strike_warning = Glowing("StrikeWarning", {1.0f, 0.1f, 0.05f, 0.7f});

  // Sprites carry a name and a kind but no colour: whoever shows one sets the tint, as the guns'
  // emblems do.
  look.laser_flash = Picture("LaserFlash", Sprite::Kind::kFlash);
  look.coin = Picture("Coin", Sprite::Kind::kCircle);
  look.pointer = Picture("Pointer", Sprite::Kind::kTriangle);
  look.sparkle = Picture("Sparkle", Sprite::Kind::kStar);
  look.sound = Picture("Sound", Sprite::Kind::kSquare);
  return look;
}

}  // namespace sky::scene
