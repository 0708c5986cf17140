#include "scene/game_scene.h"

#include "ads/google_interstitial_ads.h"
#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "online/api_service.h"
#include "platform/canvas.h"
#include "platform/node.h"
#include "platform/world.h"
#include "scene/board_builder.h"
#include "scene/debug_panel_builder.h"
#include "scene/help_page_builder.h"
#include "scene/hud_builder.h"
#include "scene/panel_builder.h"
#include "scene/playfield_builder.h"

namespace sky::scene {
namespace {

void WireBoard(GameManager& gm, const Board& board, const SceneLook& look) {
  gm.SignsParent = board.signs_parent;
  gm.bulletsParent = board.bullets_parent;
  gm.bulletsLast = board.bullets_last;
  gm.LaserBeam = board.laser;
  gm.ParticleEfMat.assign(look.kind_glow.begin(), look.kind_glow.end());
  gm.SignShapes.assign(look.sign_shape.begin(), look.sign_shape.end());
  gm.bulletMat.assign(look.bullet.begin(), look.bullet.end());
}

void WirePlayfield(GameManager& gm, const Playfield& playfield) {
  gm.floor = playfield.floor;
  gm.guns = playfield.guns;
  gm.mRocket = playfield.rocket;
}

// Drawn in child order, later on top: the HUD, then the panels, the upgrade panel over
// the level-up panel, the tutorial pages, the help page over everything but the debug
// controls.
void BuildInterface(World& world, const SceneContent& content, const SceneOptions& options,
                    GameManager& gm, MenuManager& menu) {
  Node& canvas = world.CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  BuildHud(canvas, content.look, gm, menu);
  BuildMenuPanels(canvas, gm, menu);
  BuildUpgradePanel(canvas, content, menu, gm);
  BuildTutorialPanel(canvas, content.look, gm);
  BuildHelpPage(canvas, menu);
  BuildDebugPanel(canvas, gm, options.debug_controls);
}

}  // namespace

void BuildGameScene(World& world, const SceneContent& content, const SceneOptions& options) {
  // A root of its own: its Awake keeps it across loads.
  auto& gm = world.CreateNode("GameManager").AddComponent<GameManager>();
  auto& menu = world.CreateNode("MenuManager").AddComponent<MenuManager>();
  gm.mManager = &menu;
  BuildCamera(world);
  WireBoard(gm, BuildBoard(world, content), content.look);
  WirePlayfield(gm, BuildPlayfield(world, content));
  AddSoundSources(world.CreateNode("Sounds"), content.sounds, gm);
  BuildInterface(world, content, options, gm, menu);
  gm.googleInterstitial = &world.CreateNode("Ads").AddComponent<GoogleInterstitialAds>();
  world.CreateNode("RecordService").AddComponent<APIService>();
}

}  // namespace sky::scene
