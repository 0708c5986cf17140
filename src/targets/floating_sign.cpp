#include "targets/floating_sign.h"

#include <string>

#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/handle.h"
#include "platform/int32.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/scene_error.h"
#include "platform/visuals.h"
#include "playfield/lane_positions.h"

namespace sky {
namespace {

constexpr int32_t kCoinDivisor = 5;
constexpr float kBreakDelay = 0.1f;
constexpr float kGoneDelay = 0.9f;

constexpr int kFlashSteps = 10;  // opacity steps of a tenth each way
constexpr float kFlashStep = 0.1f;
constexpr float kFlashHold = 0.5f;
constexpr float kFlashRed = 0.8301887f;
constexpr float kFlashBlue = 0.04883467f;

// The first entry of a per-kind table is kind 1's, the second every other kind's.
template <class Table>
const auto& ForKind(const Table& table, int32_t type) {
  return table.at(type == 1 ? 0 : 1);
}

TextMesh& CountLabel(const FloatingSign& sign) {
  return sign.Part(SignPart::kCountLabel).RequireComponent<TextMesh>();
}

Node& LaserFlash() { return Require(GameManager::Current().LaserBeam, "LaserBeam").Child(0); }

// The laser's flash, held by a flash sequence across its waits: the node may go, and is
// checked at each use; its sprite is looked up once, as a live node keeps its components.
struct Flash {
  Weak<Node> node;
  SpriteRenderer* sprite;
};

Flash FindFlash() {
  Node& node = LaserFlash();
  return {&node, &node.RequireComponent<SpriteRenderer>()};
}

Node& FlashNode(const Flash& flash) { return Require(flash.node.Get(), "laser flash"); }

void SetFlashOpacity(const Flash& flash, float opacity) {
  FlashNode(flash);  // throws once the flash is gone
  flash.sprite->color = {kFlashRed, 0.0f, kFlashBlue, opacity};
}

}  // namespace

// The armed marker comes last: while it is unknown, so may any part be.
void FloatingSign::FindParts() const {
  for (int i = 0; i < kSignParts; ++i) parts_[static_cast<size_t>(i)] = &GetNode().Child(i);
  armed_marker_ =
      &parts_[static_cast<size_t>(Index(SignPart::kBeam))]->Child(Index(BeamPart::kArmedMarker));
}

Node& FloatingSign::Part(SignPart part) const {
  if (!armed_marker_) FindParts();
  return *parts_[static_cast<size_t>(Index(part))];
}

Node& FloatingSign::ArmedMarker() const {
  if (!armed_marker_) FindParts();
  return *armed_marker_;
}

bool FloatingSign::Armed() const { return GetNode().ActiveSelf() && ArmedMarker().ActiveSelf(); }

bool FloatingSign::Breaking() const { return Part(SignPart::kBreakEffect).ActiveSelf(); }

void FloatingSign::Reset() {
  GameManager& gm = GameManager::Current();
  Node& sign = GetNode();
  sign.SetLocalPosition(SignHome(sign.SiblingIndex() + 1));
  Part(SignPart::kBeam).SetActive(false);
  ArmedMarker().SetActive(true);
  Part(SignPart::kBody).SetActive(true);
  type = Rng().Range(1, WrapAdd(gm.signKindsNumber, 1));
  Part(SignPart::kParticles).RequireComponent<ParticleSystem>().material =
      ForKind(gm.ParticleEfMat, type);
  Part(SignPart::kCountLabel).Child(0).RequireComponent<SpriteRenderer>().sprite =
      ForKind(gm.SignShapes, type);
  times = Rng().Range(gm.signMin, gm.signMax);
  coin = times / kCoinDivisor;
  CountLabel(*this).text = std::to_string(times);
  Part(SignPart::kCountLabel).SetActive(true);
  Part(SignPart::kParticles).SetActive(true);
  Part(SignPart::kBreakEffect).SetActive(false);
  sign.RequireComponent<Collider>().SetEnabled(true);
  // A sign still in play when its row comes back left the board unbroken.
  if (sign.ActiveSelf()) gm.UfoNumber = WrapSub(gm.UfoNumber, 1);
  sign.SetActive(true);
}

void FloatingSign::OnTriggerEnter(Collider& other) {
  if (GetNode().WorldPosition().y > kSignHitLimit) return;
  Node& hit = other.GetNode();
  if (hit.CompareTag("Bullet")) {
    hit.SetActive(false);
    if (times <= 0) return;  // a breaking sign swallows bullets
    GameManager& gm = GameManager::Current();
    StartSequence(TimesDecreasement(times, gm.bulletDamage));
    times = WrapSub(times, gm.bulletDamage);
    gm.Score = WrapAdd(gm.Score, gm.bulletDamage);
    gm.SetScoreText(true);
    if (times <= 0) StartSequence(DestroyObj());
  } else if (hit.CompareTag("Laser")) {
    SignHit(GameManager::Current().laserDamage);
    StartSequence(LaserBeamOnOfff());
  }
}

void FloatingSign::SignHit(int32_t Damage) {
  Log::Write("SignHit");
  if (times <= 0) return;
  GameManager& gm = GameManager::Current();
  gm.Score = WrapAdd(gm.Score, times);
  times = WrapSub(times, Damage);
  if (times <= 0) {
    StartSequence(DestroyObj());
  } else {
    CountLabel(*this).text = std::to_string(times);
  }
}

// Runs the label down one a frame until it meets `times`, following later hits as well.
Sequence FloatingSign::TimesDecreasement(int32_t firstValue, int32_t /*diff*/) {
  int32_t shown = firstValue;
  co_await EndOfFrame{};
  while (shown > times) {
    --shown;
    CountLabel(*this).text = std::to_string(shown);
    co_await EndOfFrame{};
  }
}

Sequence FloatingSign::DestroyObj() {
  Node& sign = GetNode();
  Part(SignPart::kBreakEffect).SetActive(true);
  Part(SignPart::kBeam).SetActive(false);
  Part(SignPart::kCountLabel).SetActive(false);
  co_await WaitSeconds{kBreakDelay};
  const Node& row = Require(sign.Parent(), "sign row");
  if (row.LocalPosition().y < kRecycledRowHeight) {
    Part(SignPart::kBody).SetActive(false);
    Part(SignPart::kParticles).SetActive(false);
    sign.RequireComponent<Collider>().SetEnabled(false);
    GameManager& gm = GameManager::Current();
    if (gm.soundV == 1) Require(gm.sound_ufodestroy, "sound_ufodestroy").Play();
    gm.coin = WrapAdd(gm.coin, coin);
    gm.UfoDestroyFunction();
    co_await WaitSeconds{kGoneDelay};
    // A reset during the wait shows the body again: that sign is back in play.
    if (!Part(SignPart::kBody).ActiveSelf() && row.LocalPosition().y < kRecycledRowHeight) {
      sign.SetActive(false);
    }
  }
  for (FloatingSign*& nearest : GameManager::Current().minFS) {
    if (nearest == this) nearest = nullptr;
  }
}

// The flash is looked up once, at the contact: the reload after an end-of-run ad destroys the
// game manager half a second before the scene goes, and the flashes under way run on.
Sequence FloatingSign::LaserBeamOnOfff() {
  const Flash flash = FindFlash();
  SetFlashOpacity(flash, 0.0f);
  FlashNode(flash).SetActive(true);
  co_await EndOfFrame{};
  for (int step = 0; step <= kFlashSteps; ++step) {
    SetFlashOpacity(flash, static_cast<float>(step) * kFlashStep);
    if (step < kFlashSteps) co_await EndOfFrame{};
  }
  co_await WaitSeconds{kFlashHold};
  co_await EndOfFrame{};
  for (int step = kFlashSteps; step >= 0; --step) {
    SetFlashOpacity(flash, static_cast<float>(step) * kFlashStep);
    if (step > 0) co_await EndOfFrame{};
  }
  FlashNode(flash).SetActive(false);
}

void FloatingSign::LaserBeamChildOff() { LaserFlash().SetActive(false); }

FloatingSign& FloatingSign::Of(const Node& node) {
  const auto& components = node.Components();
  if (!components.empty()) {
    Component* first = components.front().get();
    if (first && &typeid(*first) == &typeid(FloatingSign))
      return static_cast<FloatingSign&>(*first);
  }
  return node.RequireComponent<FloatingSign>();
}

OperationTable FloatingSign::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(FloatingSign, Reset),
      SKY_OPERATION(FloatingSign, LaserBeamChildOff),
  };
  return kOperations;
}

}  // namespace sky
