#pragma once
// What the autoplay sees of the game: the screen, as a player sees it. Only what is drawn
// counts: which pieces show, where the camera shows them, the digits on the signs, the
// shapes of the kinds on signs and guns, the panels, the controls and their labels.
// Nothing here reads the game's numbers, its fields or its random draws.

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "app/screen_events.h"
#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/visuals.h"
#include "playfield/board_layout.h"

namespace sky {

class AdNetwork;
class Button;
class GameManager;
class Node;
class Text;
class World;

inline constexpr int kUpgradeCards = 3;

// A sign whose count still shows.
struct SeenSign {
  int row = 0;
  int lane = 1;                                // the lane whose floor pad is nearest on screen
  float height = 0;                            // above the floor
  int count = 0;                               // the digits on it
  Sprite::Kind shape = Sprite::Kind::kSquare;  // its kind, as the shape under the digits shows
  bool firing = false;                         // its beam's ray shows
};

struct SeenGun {
  bool shown = false;
  int lane = 0;  // the lane whose floor pad is nearest on screen
  Sprite::Kind shape = Sprite::Kind::kSquare;
  bool moving = false;  // not where it stood when last seen
  glm::vec2 at{0.0f};
};

struct SeenPickup {
  int row = 0;
  glm::vec2 at{0.0f};
};

// An upgrade card of the level-up panel: the operation its tap calls and its price tag.
struct SeenCard {
  std::string_view operation;
  int price = 0;
  bool on_screen = false;
  glm::vec2 at{0.0f};
};

struct Sight {
  bool board = false;  // a game is loaded: false between a run's end and the next load
  ScreensShown screens{};
  int tutorial_page = -1;  // the page that shows, from 0, or -1
  bool paused = false;
  std::array<glm::vec2, kLaneCount> pads{};
  std::vector<SeenSign> signs;
  std::array<SeenGun, kGunCount> guns{};
  std::vector<SeenPickup> bombs;
  std::vector<SeenPickup> wormholes;
  std::optional<int> rocket_lane;  // a rocket flies at this lane
  // Only while the level-up panel shows:
  int coins = 0;
  bool counting_up = false;  // the coin count-up marker shows
  std::array<SeenCard, kUpgradeCards> cards{};
  // Only while an ad covers the screen: its close control, once it shows.
  std::optional<glm::vec2> ad_close;
};

// Looks at the screen once a frame. It learns where the pieces of each loaded scene are
// once, and keeps its buffers, so that looking allocates nothing in steady play.
class AutoplaySight {
 public:
  const Sight& See(World& world, const AdNetwork* ads);

 private:
  struct SignParts {
    int row;
    const Node* sign;
    const Node* label;
    const TextMesh* digits;
    const SpriteRenderer* shape;
    const Node* ray;
  };
  struct PickupParts {
    int row;
    const Node* node;
    const Node* look;  // what shows of it: a bomb's shell hides as it explodes
  };
  struct GunParts {
    const Node* node = nullptr;
    const SpriteRenderer* emblem = nullptr;
  };
  struct CardParts {
    const Node* card = nullptr;
    const Button* button = nullptr;
    const Text* price = nullptr;
  };

  void Learn(const GameManager& gm);
  void SeeBoard(World& world);
  void SeeSigns(const Camera::ScreenProjection& camera);
  void SeeGuns(const Camera::ScreenProjection& camera);
  void SeeLevelUp();
  int LaneAt(glm::vec2 point) const;

  Weak<GameManager> scene_;
  std::vector<SignParts> signs_;
  std::vector<PickupParts> bombs_;
  std::vector<PickupParts> wormholes_;
  std::array<const Node*, kLaneCount> pads_{};
  std::array<GunParts, kGunCount> guns_{};
  const Node* rocket_ = nullptr;
  const Node* missile_ = nullptr;
  const Node* tutorial_ = nullptr;
  const Node* pause_panel_ = nullptr;
  const Text* coins_ = nullptr;
  const Node* count_up_ = nullptr;
  std::array<CardParts, kUpgradeCards> cards_{};
  Sight sight_;
};

}  // namespace sky
