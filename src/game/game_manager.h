#pragma once
// GameManager: the run's state, the scene references every other component addresses,
// saved progress, and the two passes of each frame (sign rows, then bullet lanes). Its
// operations are split by concern over the .cpp files of this folder.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_error.h"
#include "platform/sequence.h"
#include "platform/visuals.h"
#include "playfield/board_layout.h"

namespace sky {

class AudioSource;
class Floor;
class FloatingSign;
class GoogleInterstitialAds;
class Gun;
class MenuManager;
class Node;
class RocketCode;
class Text;

// The score as the player sees it: it is counted in fifths.
constexpr int32_t ShownScore(int32_t score) { return score / 5; }

class GameManager : public Component {
 public:
  // The current game manager; null before one has woken and once its node is destroyed.
  static GameManager* Instance() { return _instance.Get(); }
  // The current game manager for code that cannot go on without one: a SceneError (which
  // stops the calling operation) when there is none.
  static GameManager& Current() { return Require(Instance(), "GameManager.Instance"); }

  // --- Fields, in declared order. Scene references are set by the scene builder.
 private:
  int32_t scoreLast = 0;
  int32_t ScoreRecord = 0;

 public:
  int32_t Level = 0;
  int32_t coin = 0;
  int32_t bulletPowerLevel = 1;
  int32_t bulletSpeedLevel = 1;
  int32_t laserLevel = 1;
  Node* upgradePanel = nullptr;
  int32_t Score = 0;
  int32_t UfoNumber = 0;
  int32_t UfoDestroyed = 0;
  int32_t speed = 30;
  int32_t signMin = 10;
  int32_t signMax = 12;
  int32_t signKindsNumber = 1;
  Floor* floor = nullptr;
  int32_t bulletDamage = 1;
  int32_t bulletSpeed = 400;
  Node* SignsParent = nullptr;
  std::vector<MaterialRef> ParticleEfMat;
  std::vector<SpriteRef> SignShapes;
  std::vector<MaterialRef> bulletMat;
  Node* bulletsParent = nullptr;
  std::array<Node*, kLaneCount> bulletsLast{};
  std::array<Gun*, kGunCount> guns{};
  Node* LaserBeam = nullptr;
  bool laserZone = false;
  int32_t laserDamage = 2;
  Text* ScoreTxt = nullptr;
  Node* LevelBarUI = nullptr;

 private:
  int32_t itemChance = 5;

 public:
  bool wormhole = false;
  std::array<bool, kLaneCount> lineMatch{};
  std::array<FloatingSign*, kLaneCount> minFS{};
  MenuManager* mManager = nullptr;
  RocketCode* mRocket = nullptr;
  bool mRocketCo = false;
  bool mGunHolderCo = false;
  Node* gunHolder = nullptr;
  AudioSource* sound_shoot = nullptr;
  AudioSource* sound_bombexplode = nullptr;
  AudioSource* sound_upgrade = nullptr;
  AudioSource* sound_gameover = nullptr;
  AudioSource* sound_levelup = nullptr;
  AudioSource* sound_ufodestroy = nullptr;
  AudioSource* sound_menu = nullptr;
  AudioSource* sound_bg = nullptr;
  AudioSource* sound_rocket = nullptr;
  Node* tutorialPanel = nullptr;
  bool tuto_1_move = false;
  bool tuto_2_bomb = false;
  bool tuto_3_time = false;
  bool tuto_4_rocket = false;
  int32_t soundV = 1;
  GoogleInterstitialAds* googleInterstitial = nullptr;

  // --- Life cycle (game_manager.cpp).
  void Awake() override;   // the singleton rule
  void Start() override;   // loads the saved progress
  void Update() override;  // the row pass, then the bullet pass and the shoot-sound rule

  // --- Saved progress, texts and sound (game_manager.cpp).
  void SavePlayerPref();
  void SetScoreText(bool isInGame);
  void SetCoinUI();
  void SoundGet();
  void SoundSet();
  void SoundTrigger();
  void SetRecord(int32_t newRec);
  void SetRank(int32_t rank);

  // --- Sign rows (sign_rows.cpp).
  Sequence UfoMove(int32_t target, Node* tr);

  // --- Bullet lanes (bullet_lanes.cpp).
  Sequence SetOnBullet(Node* tr);
  void BulletSpeed(Node* go);
  void BtnTest();
  void BtnSpeedSet(Node* go);
  void BtnMinSet(Node* go);
  void BtnMaxSet(Node* go);

  // --- Level progression (level_progression.cpp).
  void ShowAndSetLevel(bool first);
  int32_t GetUfoNumForLevel(int32_t lvl) const;
  int32_t GetUfoPossibility(int32_t num) const;
  void UfoNumberAdder(int32_t opprand);
  void UfoDestroyFunction();
  Sequence LvlUp();
  void LvlUpDisable();
  void SetSignMin();
  void SetSignMax();

  // --- Upgrades and coin count-up (upgrades.cpp).
  void SetBulletPower();
  void SetBulletSpeed();
  void SetLaserPower();
  Sequence SetCoinCo();

  // --- Tutorial (tutorial.cpp).
  void GetTuto();
  void SetTuto();
  Sequence TutoEnableCo(int32_t step, int32_t delay);
  void TutoEnable(int32_t step);
  void TutoDisable();

  // --- Rocket strike and gun holder (rocket_schedule.cpp).
  Sequence RocketCortn();
  Sequence GunHolderCo();

  OperationTable Operations() const override;

  // For state dumps and tests: the private progress fields, read only.
  int32_t ScoreLastValue() const { return scoreLast; }
  int32_t ScoreRecordValue() const { return ScoreRecord; }
  int32_t ItemChanceValue() const { return itemChance; }

 private:
  void RowPass();
  void BulletPass();
  void ShootSoundRule();
  void ApplyLevelSettings();

  static inline Weak<GameManager> _instance;
};

}  // namespace sky
