#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "game/game_manager.h"
#include "online/parse_decimal_int32.h"
#include "platform/audio_source.h"
#include "platform/handle.h"
#include "platform/input_field.h"
#include "platform/int32.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/time.h"
#include "platform/visuals.h"
#include "playfield/board_layout.h"
#include "playfield/bullet.h"
#include "playfield/gun.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

bool StandsOn(const Gun& gun, int32_t lane) { return gun.location == lane; }
bool Fires(const Gun& gun) { return gun.location >= 1 && !gun.inAnimation; }
bool Moving(const Gun& gun) { return gun.location >= 1 && gun.inAnimation; }
bool Out(const Gun& gun) { return gun.location == 0; }

Gun& GunAt(const GameManager& gm, size_t index) { return Require(gm.guns[index], "guns"); }

// Full speed unless the lane's nearest sign is of another kind than a gun on the lane.
bool LaneMatches(const GameManager& gm, int32_t lane) {
  const FloatingSign* sign = gm.minFS[static_cast<size_t>(lane - 1)];
  if (!sign) return true;
  const Gun& first = GunAt(gm, 0);
  if (StandsOn(first, lane) && first.type != sign->type) return false;
  const Gun& second = GunAt(gm, 1);
  if (StandsOn(second, lane)) return second.type == sign->type;
  return true;
}

Gun* GunOnLane(const GameManager& gm, int32_t lane) {
  for (size_t g = 0; g < gm.guns.size(); ++g) {
    if (Gun& gun = GunAt(gm, g); StandsOn(gun, lane)) return &gun;
  }
  return nullptr;
}

// A control's text as an integer; a text that is none stops the call.
int32_t ReadInteger(Node* go) {
  const InputField& field = Require(go, "go").RequireComponent<InputField>();
  const std::optional<int32_t> value = ParseDecimalInt32(field.text);
  if (!value) throw SceneError("not a decimal integer: \"" + field.text + "\"");
  return *value;
}

}  // namespace

// Bullets rise up their lanes; each one past the top rejoins its stream below the last one
// sent back, dressed for the gun that now stands on the lane.
void GameManager::BulletPass() {
  Node& lanes = Require(bulletsParent, "bulletsParent");
  const float dt = GetTime().delta_time;
  for (int i = 0; i < kLaneCount; ++i) {
    const auto lane = static_cast<size_t>(i);
    Node& stream = lanes.Child(i);
    lineMatch[lane] = LaneMatches(*this, i + 1);
    const float s = lineMatch[lane] ? 1.0f : 0.5f;
    // Once per lane: the compiler cannot keep it across the bullets' moves.
    const float rise = dt * (s * static_cast<float>(bulletSpeed)) / 100.0f;
    for (const auto& child : stream.Children()) {
      Node& bullet = *child;
      glm::vec3 p = bullet.LocalPosition();
      if (p.y <= kBulletTop) {
        p.y += rise;  // in place: a new vector made the compiler copy it through the stack
        bullet.SetLocalPosition(p);
        continue;
      }
      const glm::vec3 last = Require(bulletsLast[lane], "bulletsLast").LocalPosition();
      bullet.SetLocalPosition({last.x, last.y - kBulletSpacing, last.z});
      bulletsLast[lane] = &bullet;
      bullet.SetActive(false);
      const Gun* gun = GunOnLane(*this, i + 1);
      if (!gun || gun->inAnimation) continue;
      bullet.RequireComponent<Bullet>().type = gun->type;
      bullet.RequireComponent<MeshRenderer>().material =
          bulletMat.at(static_cast<size_t>(WrapSub(gun->type, 1)));
      StartSequence(SetOnBullet(&bullet));
    }
  }
}

// The fire sound plays while a gun fires in full-speed play with sound on.
void GameManager::ShootSoundRule() {
  AudioSource& sound = Require(sound_shoot, "sound_shoot");
  const Gun& first = GunAt(*this, 0);
  const Gun& second = GunAt(*this, 1);
  if (GetTime().time_scale == 1.0f && soundV == 1) {
    // Asked once: nothing between the two tests could change it.
    const bool playing = sound.IsPlaying();
    if (!playing && (Fires(first) || Fires(second))) {
      sound.Play();
    } else if (playing && ((Moving(first) && (Out(second) || Moving(second))) ||
                           (Out(first) && Moving(second)))) {
      sound.Pause();
    }
  } else if (sound.IsPlaying()) {
    sound.Pause();
  }
}

// A recycled bullet stays hidden below the floor line until it rises into view.
Sequence GameManager::SetOnBullet(Node* tr) {
  const Weak<Node> bullet = &Require(tr, "tr");
  co_await WaitUntil([&bullet] { return Require(bullet.Get(), "tr").LocalPosition().y > 0.0f; });
  Require(bullet.Get(), "tr").SetActive(true);
}

void GameManager::BulletSpeed(Node* go) { bulletSpeed = ReadInteger(go); }

void GameManager::BtnTest() { Log::Write("CliclHasBeenTested!!"); }

void GameManager::BtnSpeedSet(Node* go) { speed = ReadInteger(go); }

void GameManager::BtnMinSet(Node* go) { signMin = ReadInteger(go); }

void GameManager::BtnMaxSet(Node* go) { signMax = ReadInteger(go); }

}  // namespace sky
