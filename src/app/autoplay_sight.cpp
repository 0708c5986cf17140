/*
 * Turns the loaded scene into a Sight: what shows, where on screen, and the numbers and shapes on
 * the labels. See asks which screens show and then, with a board loaded, runs Learn once per game
 * manager to store pointers into the node tree, from which it refreshes the board at each call.
 * The returned reference is to one buffer that the next call overwrites, and the stored pointers
 * hold only for the scene they were learned from.
 */
#include "app/autoplay_sight.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "menus/menu_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "playfield/floor.h"
#include "playfield/gun.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

// The scene's layout, as the pieces are arranged on screen.
constexpr int kFloorPads = 1;      // the floor's child that holds the lane pads
constexpr int kRocketMissile = 0;  // the rocket's child that flies until the impact
constexpr int kGunBody = 0;
constexpr int kHudCoins = 2;  // the HUD's child with the coin total and the count-up marker

// Reads the leading digits and stops at the first other character: "120 x" gives 120. Text that
// does not start with a number, or a number too large for int, gives 0.
int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Sprite::Kind ShapeOf(const SpriteRenderer* renderer) {
  return renderer && renderer->sprite ? renderer->sprite->kind : Sprite::Kind::kSquare;
}

glm::vec2 OnScreen(const Camera::ScreenProjection& camera, const Node& node) {
  return glm::vec2(camera.WorldToScreenPoint(node.WorldPosition()));
}

// The first child of `node` that shows a sprite: a gun's emblem on its body.
const SpriteRenderer* ChildSprite(const Node& node) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    if (const auto* sprite = node.Child(i).GetComponent<SpriteRenderer>()) return sprite;
  }
  return nullptr;
}

}  // namespace

const Sight& AutoplaySight::See(World& world, const AdNetwork* ads) {
  Sight& s = sight_;
  s.screens = ObserveScreens(ads);
  s.ad_close.reset();
  if (s.screens[static_cast<size_t>(ScriptEvent::kAd)]) {
    const AdOverlay overlay = ads->Overlay();
    if (overlay.close_available) {
      // Aims at the middle of the control: corners (10, 20) and (30, 40) give (20, 30).
      s.ad_close = (overlay.close_control.min + overlay.close_control.max) * 0.5f;
    }
  }
  GameManager* gm = GameManager::Instance();
  s.board = gm && world.MainCamera();
  // Without a board only the screens, `ad_close` and this flag are fresh; the other members keep
  // what an earlier look left, so callers must test `board` first.
  if (!s.board) return s;
  if (scene_.Get() != gm) {
    Learn(*gm);
    scene_ = gm;
  }
  SeeBoard(world);
  if (s.screens[static_cast<size_t>(ScriptEvent::kLevelUp)]) SeeLevelUp();
  return s;
}

// Finds the pieces by fixed child index, so a reordering in the scene must be matched by the
// constants and enums used here. The vectors are filled by appending and must be emptied first, or
// nodes of the last scene would stay in them.
void AutoplaySight::Learn(const GameManager& gm) {
  signs_.clear();
  bombs_.clear();
  wormholes_.clear();
  const Node& rows = Require(gm.SignsParent, "SignsParent");
  for (int r = 0; r < rows.ChildCount(); ++r) {
    const Node& row = rows.Child(r);
    for (int slot = 0; slot < kLaneCount; ++slot) {
      const Node& sign = row.Child(slot);
      const Node& label = sign.Child(Index(SignPart::kCountLabel));  // the kind's shape under it
      signs_.push_back({r, &sign, &label, &label.RequireComponent<TextMesh>(),
                        label.Child(0).GetComponent<SpriteRenderer>(),
                        &sign.Child(Index(SignPart::kBeam)).Child(Index(BeamPart::kRay))});
    }
    const Node& wormhole = row.Child(Index(RowSlot::kWormhole));
    wormholes_.push_back({r, &wormhole, &wormhole});
    const Node& bomb = row.Child(Index(RowSlot::kBomb));
    bombs_.push_back({r, &bomb, &bomb.Child(Index(BombPart::kShell))});  // shows until it explodes
  }
  // What is seen is at most the whole board: room for it now, none to make in play.
  sight_.signs.reserve(signs_.size());
  sight_.bombs.reserve(bombs_.size());
  sight_.wormholes.reserve(wormholes_.size());
  const Node& pads = Require(gm.floor, "floor").GetNode().Child(kFloorPads);
  for (int k = 0; k < kLaneCount; ++k) pads_[static_cast<size_t>(k)] = &pads.Child(k);
  for (size_t i = 0; i < guns_.size(); ++i) {
    const Node& gun = Require(gm.guns[i], "gun").GetNode();
    guns_[i] = {&gun, ChildSprite(gun.Child(kGunBody))};
    // Forgets the last scene's sighting, so that a gun's first look in this one counts as moving.
    sight_.guns[i] = {};
  }
  rocket_ = &Require(gm.mRocket, "mRocket").GetNode();
  missile_ = &rocket_->Child(kRocketMissile);
  tutorial_ = &Require(gm.tutorialPanel, "tutorialPanel");
  pause_panel_ = &Require(Require(gm.mManager, "mManager").pausePanel, "pausePanel");
  const Node& coins =
      Require(Require(gm.LevelBarUI, "LevelBarUI").Parent(), "HUD").Child(kHudCoins);
  coins_ = &coins.Child(0).RequireComponent<Text>();
  count_up_ = &coins.Child(1);
  const Node& upgrades = Require(gm.upgradePanel, "upgradePanel");
  for (size_t k = 0; k < cards_.size(); ++k) {
    const Node& card = upgrades.Child(static_cast<int>(k));
    cards_[k] = {&card, &card.RequireComponent<Button>(),
                 &card.Child(0).Child(0).RequireComponent<Text>()};
  }
}

void AutoplaySight::SeeBoard(World& world) {
  Sight& s = sight_;
  // Worked out once for the whole board: the camera stands still while the autoplay looks.
  const Camera::ScreenProjection camera = world.MainCamera()->Projection();
  // The pads go first, because LaneAt compares signs, guns and the rocket with this look's pad
  // positions.
  for (size_t k = 0; k < pads_.size(); ++k) s.pads[k] = OnScreen(camera, *pads_[k]);
  SeeSigns(camera);
  SeeGuns(camera);
  const auto see_pickups = [&](const std::vector<PickupParts>& parts,
                               std::vector<SeenPickup>& seen) {
    seen.clear();
    for (const PickupParts& p : parts) {
      if (p.node->ActiveInHierarchy() && p.look->ActiveSelf()) {
        seen.push_back({p.row, OnScreen(camera, *p.node)});
      }
    }
  };
  see_pickups(bombs_, s.bombs);
  see_pickups(wormholes_, s.wormholes);
  s.rocket_lane.reset();
  if (rocket_->ActiveInHierarchy() && missile_->ActiveSelf()) {
    s.rocket_lane = LaneAt(OnScreen(camera, *rocket_));
  }
  s.tutorial_page = -1;
  // Stops at the first active page; with none, -1 stays. The child count bounds the loop too, so a
  // panel with fewer pages is not read past its end.
  for (int page = 0; page < kTutorialSteps && page < tutorial_->ChildCount(); ++page) {
    if (tutorial_->Child(page).ActiveInHierarchy()) {
      s.tutorial_page = page;
      break;
    }
  }
  s.paused = pause_panel_->ActiveInHierarchy();
}

void AutoplaySight::SeeSigns(const Camera::ScreenProjection& camera) {
  sight_.signs.clear();
  for (const SignParts& p : signs_) {
    if (!p.sign->ActiveInHierarchy() || !p.label->ActiveSelf()) continue;
    // The lane is judged on screen, but the height is the world y, which the tactics compare with
    // their height limits.
    sight_.signs.push_back({p.row, LaneAt(OnScreen(camera, *p.sign)), p.sign->WorldPosition().y,
                            Number(p.digits->text), ShapeOf(p.shape), p.ray->ActiveInHierarchy()});
  }
}

void AutoplaySight::SeeGuns(const Camera::ScreenProjection& camera) {
  for (size_t i = 0; i < guns_.size(); ++i) {
    SeenGun& seen = sight_.guns[i];
    const bool was_shown = seen.shown;
    const glm::vec2 was_at = seen.at;
    seen.shown = guns_[i].node->ActiveInHierarchy();
    if (!seen.shown) continue;
    seen.at = OnScreen(camera, *guns_[i].node);
    seen.lane = LaneAt(seen.at);
    seen.shape = ShapeOf(guns_[i].emblem);
    // Positions are compared exactly. Going from x 100 to 104 between two looks sets this, and
    // standing at 104 at the next clears it. A gun hidden at the last look counts as moving even
    // if it reappears in place.
    seen.moving = !was_shown || seen.at != was_at;
  }
}

void AutoplaySight::SeeLevelUp() {
  Sight& s = sight_;
  s.coins = Number(coins_->text);
  s.counting_up = count_up_->ActiveInHierarchy();
  for (size_t k = 0; k < cards_.size(); ++k) {
    const CardParts& parts = cards_[k];
    SeenCard& card = s.cards[k];
    card.operation = parts.button->operation;
    card.price = Number(parts.price->text);
    // Stays false unless the checks below pass, so a card that is inactive, disabled or without a
    // rectangle is not tapped at its old position.
    card.on_screen = false;
    if (!parts.card->ActiveInHierarchy() || !parts.button->IsEnabled()) continue;
    const auto* rect = parts.card->GetComponent<UiRect>();
    if (!rect) continue;
    card.at = rect->ScreenPosition();
    const Screen& screen = parts.card->GetWorld().GetScreen();
    card.on_screen = card.at.x >= 0 && card.at.y >= 0 &&
                     card.at.x < static_cast<float>(screen.width) &&
                     card.at.y < static_cast<float>(screen.height);
  }
}

// Lanes count from 1, the pads array from 0. Only a strictly shorter distance wins, so a tie keeps
// the lower lane: with the first two pads at x 100 and 200 and the others further off, 160 gives
// lane 2 and 150 gives lane 1.
int AutoplaySight::LaneAt(glm::vec2 point) const {
  int lane = 1;
  float best = std::abs(point.x - sight_.pads[0].x);
  for (int k = 1; k < kLaneCount; ++k) {
    const float distance = std::abs(point.x - sight_.pads[static_cast<size_t>(k)].x);
    if (distance < best) {
      best = distance;
      lane = k + 1;
    }
  }
  return lane;
}

}  // namespace sky
