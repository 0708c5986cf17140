/*
 * Assembles the game scene from the other builders and connects the results to the two managers.
 * The managers come first because nearly everything after them is wired into one or the other. The
 * board and playfield builders return plain structs of pointers, which the Wire functions copy
 * into the game manager, while the interface builders take the managers and wire themselves. Roots
 * tick in the order they are created, so moving a call in BuildGameScene also changes the frame
 * order.
 */
#include "scene/game_scene.h"

#include <string>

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
#include "scene/knockout_flash.h"
#include "scene/node_parts.h"
#include "scene/panel_builder.h"
#include "scene/playfield_builder.h"
#include "scene/scene_look.h"
#include "scene/slide_warning.h"
#include "scene/strike_warning.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kSlideArrowSize = 0.7f;  // world units
constexpr glm::vec4 kSlideArrowColour{1.0f, 0.2f, 0.12f, 1.0f};

// The look's lists are copied in their own order, so an index into the manager's list picks the
// same entry as in the look.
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

void BuildStrikeWarning(World& world, const SceneLook& look) {
  Node& node = world.CreateNode("StrikeWarning");
  auto& warning = node.AddComponent<StrikeWarning>();
  // The pad takes its size from the component, so the two agree. Only the pad is hidden; the
  // component's own node stays active.
  warning.pad =
      &AddMesh(node, "Pad", MeshShape::kBox, look.strike_warning, glm::vec3(0.0f), warning.size);
  warning.pad->SetActive(false);
}

void BuildSlideWarning(World& world) {
  Node& node = world.CreateNode("SlideWarning");
  auto& warning = node.AddComponent<SlideWarning>();
  // One arrow for each entry of the component's array: entry 0 is "Arrow1". Each is hidden on its
  // own, while the parent node stays active.
  for (size_t lane = 0; lane < warning.arrows.size(); ++lane) {
    Node& arrow = node.AddChild("Arrow" + std::to_string(lane + 1));
    auto& text = arrow.AddComponent<TextMesh>();
    text.size = kSlideArrowSize;
    text.color = kSlideArrowColour;
    arrow.SetActive(false);
    warning.arrows[lane] = &arrow;
  }
}

// The image's starting alpha does not last: KnockoutFlash rewrites it on each update once there is
// a game manager.
void AddKnockoutFlash(Node& canvas) {
  Node& node = AddFill(canvas, "KnockoutFlash");
  node.AddComponent<KnockoutFlash>().flash = &AddImage(node, kKnockoutFlash, false);
}

// Drawn in child order, later on top: the HUD and the knock-out flash, then the panels, the
// upgrade panel over the level-up panel, the tutorial pages, the help page over everything
// but the debug controls.
void BuildInterface(World& world, const SceneContent& content, const SceneOptions& options,
                    GameManager& gm, MenuManager& menu) {
  Node& canvas = world.CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  BuildHud(canvas, content.look, gm, menu);
  AddKnockoutFlash(canvas);
  BuildMenuPanels(canvas, gm, menu);
  BuildUpgradePanel(canvas, content, menu, gm);
  BuildTutorialPanel(canvas, content.look, gm);
  // Has to come after the menu panels, because it needs menu.menuPanel and menu.pausePanel to be
  // set.
  BuildHelpPage(canvas, menu);
  BuildDebugPanel(canvas, gm, options.debug_controls);
}

}  // namespace

void BuildGameScene(World& world, const SceneContent& content, const SceneOptions& options) {
  // A root of its own: its Awake keeps it across loads.
  auto& gm = world.CreateNode("GameManager").AddComponent<GameManager>();
  auto& menu = world.CreateNode("MenuManager").AddComponent<MenuManager>();
  gm.mManager = &menu;
  menu.playOnLoad = options.play_at_once;
  BuildCamera(world);
  // The board is built while the argument is evaluated, so its nodes exist before the manager
  // receives pointers to them.
  WireBoard(gm, BuildBoard(world, content), content.look);
  WirePlayfield(gm, BuildPlayfield(world, content));
  BuildStrikeWarning(world, content.look);
  BuildSlideWarning(world);
  AddSoundSources(world.CreateNode("Sounds"), content.sounds, gm);
  BuildInterface(world, content, options, gm, menu);
  gm.googleInterstitial = &world.CreateNode("Ads").AddComponent<GoogleInterstitialAds>();
  world.CreateNode("RecordService").AddComponent<APIService>();
}

}  // namespace sky::scene
