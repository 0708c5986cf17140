// The game scene's layout: every reference the game's code follows, the children it
// addresses by index, the tags, and the geometry that play depends on (taps reach the pads
// and pickups, bullets reach the signs of their lane).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/google_interstitial_ads.h"
#include "game/game_manager.h"
#include "game/game_scene_fixture.h"
#include "game/tuto_part.h"
#include "menus/menu_manager.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/ui.h"
#include "platform/visuals.h"
#include "playfield/bullet.h"
#include "playfield/floor_btn.h"
#include "playfield/gun.h"
#include "scene/all_nodes.h"
#include "scene/scene_geometry.h"
#include "targets/floating_sign.h"
#include "targets/rocket_code.h"
#include "targets/ufo_beam.h"

namespace sky {
namespace {

// Loads the game scene for each test and follows it the way the game's code does: through the
// manager's references, by child index, by tag and by operation name. The tap tests send a camera
// ray through the screen point of a pad or pickup, the animation tests look up each clip's targets
// and receivers from the animated node, and BulletReachTest steps frames while a probe records
// what a bullet touches. The checks of the child indices and of the debug controls run without
// this fixture. Expected places are spelled out here or taken from the scene constants, so a
// layout change has to agree with both.
class GameSceneLayoutTest : public test::GameSceneTest {
 protected:
  void SetUp() override { LoadGame(); }

  // What the camera's ray through the screen point of `world_position` meets first.
  Node* TapAt(const glm::vec3& world_position) {
    // The world point goes to the screen and back out as a ray, so a collider nearer to the camera
    // on the same line is returned instead of the one aimed at. A ray that meets nothing gives
    // null.
    const auto hit =
        world.GetPhysics().Raycast(camera().ScreenPointToRay(ScreenOf(world_position)));
    return hit ? hit->node : nullptr;
  }
};

TEST_F(GameSceneLayoutTest, EveryReferenceOfTheGameManagerIsSet) {
  GameManager& g = gm();
  EXPECT_NE(g.upgradePanel, nullptr);
  EXPECT_NE(g.floor, nullptr);
  EXPECT_NE(g.SignsParent, nullptr);
  // The sizes are asserted, not just expected, because the loop below indexes the three lists and
  // would read past the end of a shorter one.
  ASSERT_EQ(g.ParticleEfMat.size(), 2u);
  ASSERT_EQ(g.SignShapes.size(), 2u);
  ASSERT_EQ(g.bulletMat.size(), 2u);  // one per gun type
  for (int kind = 0; kind < 2; ++kind) {
    EXPECT_NE(g.ParticleEfMat[kind], nullptr);
    EXPECT_NE(g.SignShapes[kind], nullptr);
    EXPECT_NE(g.bulletMat[kind], nullptr);
  }
  // Two shapes that are both set could still be of the same kind, which the loop above would let
  // through.
  EXPECT_NE(g.SignShapes[0]->kind, g.SignShapes[1]->kind);
  EXPECT_NE(g.bulletsParent, nullptr);
  EXPECT_NE(g.LaserBeam, nullptr);
  EXPECT_NE(g.ScoreTxt, nullptr);
  EXPECT_NE(g.LevelBarUI, nullptr);
  EXPECT_EQ(g.mManager, &menu());
  EXPECT_NE(g.mRocket, nullptr);
  EXPECT_NE(g.gunHolder, nullptr);
  EXPECT_NE(g.tutorialPanel, nullptr);
  EXPECT_NE(g.googleInterstitial, nullptr);
  EXPECT_NE(&g.googleInterstitial->GetNode(), &g.GetNode());  // it outlives the manager's node
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.minFS[i], nullptr);
  // The game manager's node is a root: its Awake keeps it across loads.
  EXPECT_EQ(g.GetNode().Parent(), nullptr);
}

TEST_F(GameSceneLayoutTest, NineSoundsWithClipsAndTheMusicAndFireSoundLoop) {
  GameManager& g = gm();
  // Pairs a source with the loop flag it must have; the table below sets the flag for the firing
  // sound, the menu music and the background music, and clears it for the six others.
  struct Sound {
    AudioSource* source;
    bool loops;
  };
  const Sound sounds[] = {
      {g.sound_shoot, true},     {g.sound_bombexplode, false}, {g.sound_upgrade, false},
      {g.sound_gameover, false}, {g.sound_levelup, false},     {g.sound_ufodestroy, false},
      {g.sound_menu, true},      {g.sound_bg, true},           {g.sound_rocket, false}};
  for (const Sound& sound : sounds) {
    // Stops the test before the trace below reads the node's name through the source.
    ASSERT_NE(sound.source, nullptr);
    SCOPED_TRACE(sound.source->GetNode().Name());
    ASSERT_NE(sound.source->clip, nullptr);
    EXPECT_GT(sound.source->clip->Length(), 0.0);
    EXPECT_EQ(sound.source->loop, sound.loops);
  }
}

TEST_F(GameSceneLayoutTest, MenuAndFloorReferencesAndTheStartingPanels) {
  MenuManager& m = menu();
  ASSERT_NE(m.menuPanel, nullptr);
  ASSERT_NE(m.pausePanel, nullptr);
  ASSERT_NE(m.pauseBtn, nullptr);
  ASSERT_NE(m.gameOverPanel, nullptr);
  ASSERT_NE(m.lvlUp, nullptr);
  EXPECT_TRUE(m.menuPanel->ActiveSelf());
  EXPECT_FALSE(m.pausePanel->ActiveSelf());
  EXPECT_FALSE(m.pauseBtn->ActiveSelf());
  EXPECT_FALSE(m.gameOverPanel->ActiveSelf());
  EXPECT_FALSE(m.lvlUp->ActiveSelf());

  Floor& f = floor();
  EXPECT_EQ(f.floorBtnsP, &f.GetNode().Child(1));
  ASSERT_NE(f.gunsP, nullptr);
  ASSERT_NE(f.FBtnNormalMat, nullptr);
  ASSERT_NE(f.FBtnSelectedMat, nullptr);
  EXPECT_NE(f.FBtnNormalMat, f.FBtnSelectedMat);
  // Lanes count from 1 here, and the pad's own number must agree with the lane it is looked up by.
  // Each pad starts with the normal material, so no lane looks selected before the first tap.
  for (int lane = 1; lane <= kLaneCount; ++lane) {
    Node& button = FloorButton(lane);
    EXPECT_EQ(button.RequireComponent<FloorBtn>().number, lane);
    EXPECT_EQ(button.RequireComponent<MeshRenderer>().material, f.FBtnNormalMat);
    EXPECT_NE(button.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(button.Tag(), "Floor");
  }
}

TEST_F(GameSceneLayoutTest, GunZeroStartsOnTheMiddleLaneAndGunOneKnockedOut) {
  const auto& guns = gm().guns;
  ASSERT_NE(guns[0], nullptr);
  ASSERT_NE(guns[1], nullptr);
  Node& parent = *floor().gunsP;
  // The order under this parent is checked as well as the references: child 0 has to be the node
  // of guns[0] and child 1 that of guns[1].
  ASSERT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(&parent.Child(0), &guns[0]->GetNode());
  EXPECT_EQ(&parent.Child(1), &guns[1]->GetNode());

  EXPECT_EQ(guns[0]->type, 1);
  EXPECT_EQ(guns[0]->location, 2);
  EXPECT_FALSE(guns[0]->inAnimation);
  EXPECT_TRUE(guns[0]->GetNode().ActiveSelf());
  // Locations count lanes from 1 while the rest positions are an array from 0, so location 2 is
  // kGunRest[1].
  EXPECT_EQ(guns[0]->GetNode().LocalPosition(), scene::kGunRest[1]);

  EXPECT_EQ(guns[1]->type, 2);
  // Lanes start at 1, so location 0 puts this gun on none of them, in step with its node being
  // inactive.
  EXPECT_EQ(guns[1]->location, 0);
  EXPECT_FALSE(guns[1]->GetNode().ActiveSelf());

  for (Gun* gun : guns) {
    Node& node = gun->GetNode();
    EXPECT_NE(node.RequireComponent<Animator>().controller, nullptr);
    EXPECT_NE(node.Child(0).RequireComponent<Animator>().controller, nullptr);
    EXPECT_EQ(node.GetComponent<Collider>(), nullptr);  // taps go through to the pad below
  }
}

// Sign kind 1 shares gun type 1's colour, kind 2 type 2's: the bullets, the kinds' glow and
// the guns' finish.
TEST_F(GameSceneLayoutTest, KindsAndGunTypesShareTheirColours) {
  GameManager& g = gm();
  for (int type = 1; type <= 2; ++type) {
    // Gun types count from 1 and the material lists from 0: type 2 reads bulletMat[1],
    // ParticleEfMat[1] and guns[1].
    const glm::vec4 colour = g.bulletMat[type - 1]->color;
    EXPECT_EQ(g.ParticleEfMat[type - 1]->color, colour);
    const Node& barrel = g.guns[type - 1]->GetNode().Child(0).Child(1);
    EXPECT_EQ(barrel.RequireComponent<MeshRenderer>().material->color, colour);
  }
  // Without this, one colour used for both types would pass every comparison above.
  EXPECT_NE(g.bulletMat[0]->color, g.bulletMat[1]->color);
}

TEST_F(GameSceneLayoutTest, SignRowsAreEvenlySpacedEmptyAndFullyFurnished) {
  Node& rows = *gm().SignsParent;
  ASSERT_EQ(rows.ChildCount(), kRowCount);
  // With the parent at the origin a row's local height is also its world height, which
  // BulletReachTest relies on when it places a row.
  EXPECT_EQ(rows.WorldPosition(), glm::vec3(0.0f));
  for (int r = 0; r < rows.ChildCount(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    Node& row = rows.Child(r);
    // Row 0 stands at 1.5, row 1 at 3.75 and row 2 at 6.0.
    EXPECT_FLOAT_EQ(row.LocalPosition().y, 1.5f + 2.25f * static_cast<float>(r));
    // Three signs, one per lane, then the wormhole and the bomb. Each row has a single pickup of
    // either kind, which is moved to a lane when needed, as the pickup tap test does.
    ASSERT_EQ(row.ChildCount(), 5);
    for (int slot = 0; slot < kLaneCount; ++slot) {
      Node& sign = row.Child(slot);
      EXPECT_FALSE(sign.ActiveSelf());
      EXPECT_EQ(sign.LocalPosition(), scene::kSignHome[slot]);
      EXPECT_NE(sign.GetComponent<FloatingSign>(), nullptr);
      ASSERT_NE(sign.GetComponent<Collider>(), nullptr);
      EXPECT_TRUE(sign.GetComponent<Collider>()->IsTrigger());
      // A sign may have further children after its five named parts, so this is a lower bound,
      // while the row and the bomb have exact counts.
      ASSERT_GE(sign.ChildCount(), 5);
      const auto part = [&sign](SignPart p) -> Node& { return sign.Child(Index(p)); };
      EXPECT_NE(part(SignPart::kBody).GetComponent<MeshRenderer>(), nullptr);
      EXPECT_NE(part(SignPart::kCountLabel).GetComponent<TextMesh>(), nullptr);
      EXPECT_NE(part(SignPart::kCountLabel).Child(0).GetComponent<SpriteRenderer>(), nullptr);
      EXPECT_NE(part(SignPart::kParticles).GetComponent<ParticleSystem>(), nullptr);
      EXPECT_FALSE(part(SignPart::kBreakEffect).ActiveSelf());
      Node& beam = part(SignPart::kBeam);
      EXPECT_NE(beam.GetComponent<UFOBeam>(), nullptr);
      EXPECT_NE(beam.RequireComponent<Animator>().controller->on_enable, nullptr);
      EXPECT_FALSE(beam.ActiveSelf());
      // ActiveSelf is the node's own flag: the marker is on although its beam is off, so switching
      // the beam on shows it with no further step. The bomb's shell and fuse below are set up in
      // the same way.
      EXPECT_TRUE(beam.Child(Index(BeamPart::kArmedMarker)).ActiveSelf());
    }
    Node& wormhole = row.Child(Index(RowSlot::kWormhole));
    EXPECT_EQ(wormhole.Tag(), "WormHole");
    EXPECT_NE(wormhole.GetComponent<Collider>(), nullptr);
    EXPECT_FALSE(wormhole.ActiveSelf());
    Node& bomb = row.Child(Index(RowSlot::kBomb));
    EXPECT_EQ(bomb.Tag(), "Bomb");
    EXPECT_NE(bomb.GetComponent<Collider>(), nullptr);
    EXPECT_FALSE(bomb.ActiveSelf());
    ASSERT_EQ(bomb.ChildCount(), 3);
    EXPECT_TRUE(bomb.Child(Index(BombPart::kShell)).ActiveSelf());
    EXPECT_TRUE(bomb.Child(Index(BombPart::kFuse)).ActiveSelf());
    EXPECT_FALSE(bomb.Child(Index(BombPart::kExplosion)).ActiveSelf());
  }
}

// The scene's content is addressed by these child indices; the names must keep them.
TEST(BoardLayoutTest, PartNamesStandAtTheLayoutsChildIndices) {
  // The right-hand numbers are written out on purpose. Reordering an enumerator would change Index
  // but not the literal beside it, so the mismatch shows here and not as a wrong child somewhere
  // in the scene.
  const std::pair<int, int> cases[] = {
      {Index(RowSlot::kLane1Sign), 0},    {Index(RowSlot::kLane2Sign), 1},
      {Index(RowSlot::kLane3Sign), 2},    {Index(RowSlot::kWormhole), 3},
      {Index(RowSlot::kBomb), 4},         {Index(SignPart::kBody), 0},
      {Index(SignPart::kCountLabel), 1},  {Index(SignPart::kParticles), 2},
      {Index(SignPart::kBreakEffect), 3}, {Index(SignPart::kBeam), 4},
      {Index(BeamPart::kArmedMarker), 0}, {Index(BombPart::kShell), 0},
      {Index(BombPart::kFuse), 1},        {Index(BombPart::kExplosion), 2},
  };
  for (const auto& [index, layout] : cases) EXPECT_EQ(index, layout);
  EXPECT_EQ(kLaneCount, 3);
  EXPECT_EQ(kGunCount, 2);
}

TEST_F(GameSceneLayoutTest, BulletStreamsFillTheirLaneAtTheirSpacingLowestFirst) {
  GameManager& g = gm();
  Node& lanes = *g.bulletsParent;
  ASSERT_EQ(lanes.ChildCount(), kLaneCount);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane + 1));
    Node& stream = lanes.Child(lane);
    // The stream shares x and z with its lane's signs, so a bullet rising straight up can meet
    // them, and y is 0, so local bullet heights are world heights.
    EXPECT_EQ(stream.WorldPosition(),
              glm::vec3(scene::kSignHome[lane].x, 0.0f, scene::kSignHome[lane].z));
    ASSERT_EQ(stream.ChildCount(), 17);
    // The lowest bullet is child 0, and bulletsLast has to start out pointing at it for each lane.
    EXPECT_EQ(g.bulletsLast[lane], &stream.Child(0));
    for (int i = 0; i < stream.ChildCount(); ++i) {
      Node& bullet = stream.Child(i);
      EXPECT_FLOAT_EQ(bullet.LocalPosition().y, 0.6f * static_cast<float>(i));
      EXPECT_EQ(bullet.Tag(), "Bullet");
      EXPECT_NE(bullet.GetComponent<Bullet>(), nullptr);
      EXPECT_NE(bullet.GetComponent<MeshRenderer>(), nullptr);
      EXPECT_NE(bullet.GetComponent<Collider>(), nullptr);
      EXPECT_FALSE(bullet.ActiveSelf());
    }
    // The top bullet sits within the stream's top, so the first pass moves it on.
    EXPECT_LE(stream.Child(stream.ChildCount() - 1).LocalPosition().y, 9.61f);
  }
}

TEST_F(GameSceneLayoutTest, LaserRocketAndCamera) {
  Node& laser = *gm().LaserBeam;
  EXPECT_EQ(laser.Tag(), "Laser");
  EXPECT_FALSE(laser.ActiveSelf());
  ASSERT_NE(laser.GetComponent<Collider>(), nullptr);
  EXPECT_NE(laser.Child(0).GetComponent<SpriteRenderer>(), nullptr);  // the flash
  EXPECT_FALSE(laser.Child(0).ActiveSelf());

  Node& rocket = gm().mRocket->GetNode();
  EXPECT_FALSE(rocket.ActiveSelf());
  // The count is asserted before the children are read by index; the first two start switched on
  // and the third off, under a rocket that is itself off.
  ASSERT_EQ(rocket.ChildCount(), 3);
  EXPECT_TRUE(rocket.Child(0).ActiveSelf());
  EXPECT_TRUE(rocket.Child(1).ActiveSelf());
  EXPECT_FALSE(rocket.Child(2).ActiveSelf());
  EXPECT_NE(rocket.RequireComponent<Animator>().controller->on_enable, nullptr);

  EXPECT_TRUE(camera().is_main);
}

TEST_F(GameSceneLayoutTest, InterfaceChildrenAsTheGameAddressesThem) {
  GameManager& g = gm();
  // The panel is reached by going up from the score text, so moving that text under another parent
  // breaks the path to the rank even if the rank itself stays put.
  Node& scorePanel = *g.ScoreTxt->GetNode().Parent();
  EXPECT_NE(scorePanel.Child(1).Child(0).GetComponent<Text>(), nullptr);  // the rank

  Node& bar = *g.LevelBarUI;
  EXPECT_NE(bar.Child(0).GetComponent<Image>(), nullptr);
  EXPECT_NE(bar.Child(1).GetComponent<Text>(), nullptr);
  EXPECT_NE(bar.Child(2).GetComponent<Text>(), nullptr);
  // The hud is found as the parent of the level bar, and the bar must be its child 0; the indices
  // 2 and 5 used below count from there.
  Node& hud = *bar.Parent();
  EXPECT_EQ(&hud.Child(0), &bar);
  EXPECT_EQ(hud.Child(2).Child(0).RequireComponent<Text>().text, "0");
  EXPECT_FALSE(hud.Child(2).Child(1).ActiveSelf());  // the count-up marker
  Node& sound = hud.Child(5);
  EXPECT_NE(sound.GetComponent<Image>(), nullptr);
  EXPECT_EQ(sound.RequireComponent<Button>().operation, "SoundTrigger");
  EXPECT_EQ(sound.RequireComponent<Button>().target.Get(), &g);

  Node& upgrades = *g.upgradePanel;
  ASSERT_EQ(upgrades.ChildCount(), 3);
  // The names stand in child order: entry 0 must call PowerUp, entry 1 SpeedUp and entry 2
  // LaserUp. Swapping two rows of the panel without their operations fails here.
  const char* purchases[] = {"PowerUp", "SpeedUp", "LaserUp"};
  for (int entry = 0; entry < 3; ++entry) {
    Node& row = upgrades.Child(entry);
    EXPECT_NE(row.Child(1).GetComponent<Text>(), nullptr);
    EXPECT_NE(row.Child(0).Child(0).GetComponent<Text>(), nullptr);
    EXPECT_EQ(row.RequireComponent<Button>().operation, purchases[entry]);
    EXPECT_EQ(row.RequireComponent<Button>().target.Get(), &menu());
  }
  // The animator sits on the parent of the upgrade list, not on the list itself, and needs a clip
  // for both values of its parameter, 0 and 1.
  const Animator& slide = upgrades.Parent()->RequireComponent<Animator>();
  EXPECT_EQ(slide.controller->parameter, "state");
  EXPECT_NE(slide.controller->ClipFor(0), nullptr);
  EXPECT_NE(slide.controller->ClipFor(1), nullptr);

  Node& tutorial = *g.tutorialPanel;
  ASSERT_EQ(tutorial.ChildCount(), 4);
  for (int page = 0; page < 4; ++page) {
    Node& node = tutorial.Child(page);
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_NE(node.Child(0).GetComponent<UiRect>(), nullptr);  // the pointer
    // The bomb and wormhole pages wait for their pickup: nothing on them takes the tap.
    const bool waits_for_pickup = page == 1 || page == 2;
    const Button* close = node.GetComponent<Button>();
    // Compares two booleans, so it fails both when page 1 or 2 gains a button and when page 0 or 3
    // lacks one.
    EXPECT_EQ(close == nullptr, waits_for_pickup) << page;
    // On the waiting pages the image must let the tap through as well; with no button but an image
    // that takes taps, the pickup below could not be reached.
    EXPECT_EQ(node.RequireComponent<Image>().raycast_target, !waits_for_pickup) << page;
    // Pages 1 and 2 have no button, so there is no operation or target to check.
    if (!close) continue;
    EXPECT_EQ(close->operation, "DisableThis");
    EXPECT_EQ(close->target.Get(), node.GetComponent<TutoPart>());
  }

  Node& holder = *g.gunHolder;
  ASSERT_EQ(holder.ChildCount(), 2);
  for (int gun = 0; gun < 2; ++gun)
    EXPECT_NE(holder.Child(gun).Child(0).GetComponent<Image>(), nullptr);
}

// Every control's target publishes the operation it calls.
TEST_F(GameSceneLayoutTest, EveryButtonCallsAnOperationItsTargetHas) {
  // Counted so that a walk that finds no button at all fails, where the loop alone would pass.
  int buttons = 0;
  for (const Node* node : test::AllNodes(world)) {
    const Button* button = node->GetComponent<Button>();
    if (!button) continue;
    ++buttons;
    SCOPED_TRACE(node->Name() + " -> " + button->operation);
    ASSERT_NE(button->target.Get(), nullptr);
    EXPECT_NE(button->target->FindOperation(button->operation), nullptr);
  }
  EXPECT_GT(buttons, 0);
}

TEST_F(GameSceneLayoutTest, TheMenuShowsStartAndSoundAndHidesTheDebugControls) {
  EXPECT_NE(FindButton(world, "StartGame"), nullptr);
  EXPECT_NE(FindButton(world, "SoundTrigger"), nullptr);
  EXPECT_EQ(FindButton(world, "PauseGame"), nullptr);
  // The next test finds both of these controls in a scene registered with debug_controls on; here
  // nothing asks for them, so they must not be found.
  EXPECT_EQ(FindButton(world, "BtnMinSet"), nullptr);
  EXPECT_EQ(FindButton(world, "BtnTest"), nullptr);
}

TEST(GameSceneDebugControls, ShownWhenAskedForEachWithItsField) {
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  World world{Services{&random, &prefs}};
  // The option is given at registration, so it has to come before the load that builds the scene.
  RegisterScenes(world, SceneOptions{.debug_controls = true});
  world.LoadSceneNow(0);
  for (const char* setter : {"BulletSpeed", "BtnSpeedSet", "BtnMinSet", "BtnMaxSet"}) {
    SCOPED_TRACE(setter);
    const Button* button = FindButton(world, setter);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->target->FindOperation(setter), nullptr);
  }
  EXPECT_NE(FindButton(world, "BtnTest"), nullptr);
}

// A tap on a control does not also press a floor pad (the floor reads every tap): no
// control but the full-screen tutorial pages lies over a pad.
TEST_F(GameSceneLayoutTest, NoControlCoversAFloorPad) {
  for (int lane = 1; lane <= kLaneCount; ++lane) {
    const Collider& pad = *FloorButton(lane).GetComponent<Collider>();
    const Bounds box = pad.WorldBounds();
    // Starts as a single point, one corner of the pad's top face, and grows over the four corners
    // of that face. Starting from a zero rectangle would wrongly stretch it to the screen's
    // origin.
    Rect on_screen{ScreenOf(box.max), ScreenOf(box.max)};
    for (float x : {box.min.x, box.max.x}) {
      for (float z : {box.min.z, box.max.z}) {
        const glm::vec2 corner = ScreenOf({x, box.max.y, z});
        on_screen.min = glm::min(on_screen.min, corner);
        on_screen.max = glm::max(on_screen.max, corner);
      }
    }
    // The walk includes hidden nodes, so controls of panels that are closed at the start are
    // tested against the pads too.
    for (const Node* node : test::AllNodes(world)) {
      const Button* button = node->GetComponent<Button>();
      if (!button || button->operation == "DisableThis") continue;
      const Rect rect = node->RequireComponent<UiRect>().ScreenRect();
      // Two rectangles are apart when one ends before the other begins on either axis. Sharing an
      // edge counts as apart: a control ending at x = 100 beside a pad starting at 100 passes.
      const bool apart = rect.max.x <= on_screen.min.x || on_screen.max.x <= rect.min.x ||
                         rect.max.y <= on_screen.min.y || on_screen.max.y <= rect.min.y;
      EXPECT_TRUE(apart) << node->Name() << " over lane " << lane << "'s pad";
    }
  }
}

TEST_F(GameSceneLayoutTest, ATapOnAFloorButtonsScreenPointReachesThatButton) {
  for (int lane = 1; lane <= kLaneCount; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    Node& button = FloorButton(lane);
    EXPECT_EQ(TapAt(button.WorldPosition()), &button);
  }
}

// Every pickup in every lane of every row, with every other sign of the board out and the
// laser on: the tap reaches the pickup first.
TEST_F(GameSceneLayoutTest, ATapOnAPickupsScreenPointReachesThatPickup) {
  Node& rows = *gm().SignsParent;
  // The laser and all signs go on before the first tap, so whatever might stand between the camera
  // and a pickup is present.
  gm().LaserBeam->SetActive(true);
  for (int r = 0; r < rows.ChildCount(); ++r) {
    for (int slot = 0; slot < kLaneCount; ++slot) rows.Child(r).Child(slot).SetActive(true);
  }
  for (int r = 0; r < rows.ChildCount(); ++r) {
    for (int lane = 0; lane < kLaneCount; ++lane) {
      for (const RowSlot pickup_slot : {RowSlot::kWormhole, RowSlot::kBomb}) {
        SCOPED_TRACE("row " + std::to_string(r) + " lane " + std::to_string(lane + 1) + " slot " +
                     std::to_string(Index(pickup_slot)));
        Node& row = rows.Child(r);
        Node& pickup = row.Child(Index(pickup_slot));
        row.Child(lane).SetActive(false);  // a pickup never shares its lane with a sign
        // The pickup takes the lane's x but its own height and depth, nearer or farther than the
        // signs' home; the position is local to the row, so one value serves every row.
        pickup.SetLocalPosition({scene::kSignHome[lane].x, -0.1f, -2.6f});
        pickup.SetActive(true);
        EXPECT_EQ(TapAt(pickup.WorldPosition()), &pickup);
        // Put back before the next case, so the following ray meets one active pickup and a full
        // board again. Each row gets six taps: three lanes by two pickups.
        pickup.SetActive(false);
        row.Child(lane).SetActive(true);
      }
    }
  }
}

// Each clip's tracks reach their targets and each of its events has a receiver on the
// animated node: the gun moves, the beam, the rocket strike, the upgrade panel's slides.
TEST_F(GameSceneLayoutTest, EveryAnimationReachesItsTargetsAndItsEventsTheirReceivers) {
  int clips = 0;
  for (Node* node : test::AllNodes(world)) {
    const Animator* animator = node->GetComponent<Animator>();
    if (!animator) continue;
    ASSERT_NE(animator->controller, nullptr) << node->Name();
    // The enable clip is kept apart from the clips chosen by state, so it is added by hand. It may
    // be null, which the loop below skips.
    std::vector<ClipRef> all{animator->controller->on_enable};
    for (const auto& [state, clip] : animator->controller->clips) all.push_back(clip);
    for (const ClipRef& clip : all) {
      if (!clip) continue;
      ++clips;
      SCOPED_TRACE(node->Name() + ": " + clip->name);
      for (const PositionTrack& track : clip->positions) EXPECT_NE(node->Find(track.path), nullptr);
      for (const ActiveTrack& track : clip->actives) EXPECT_NE(node->Find(track.path), nullptr);
      for (const AnimationEvent& event : clip->events) {
        // An event may fall exactly on the end of the clip, as EndAnimations does in the gun
        // moves, but not after it.
        EXPECT_LE(event.time, clip->length);
        const auto& components = node->Components();
        // Events name an operation and no component, so one component of the animated node
        // offering it is enough; components on its children do not count.
        EXPECT_TRUE(std::any_of(components.begin(), components.end(), [&](const auto& c) {
          return c->FindOperation(event.operation) != nullptr;
        })) << event.operation;
      }
    }
  }
  EXPECT_GT(clips, 0);
}

// The six lane moves run from one rest position to the other and end the move.
TEST_F(GameSceneLayoutTest, GunMovesRunBetweenRestPositions) {
  const AnimatorController& moves =
      *gm().guns[0]->GetNode().RequireComponent<Animator>().controller;
  for (int from = 1; from <= kLaneCount; ++from) {
    for (int to = 1; to <= kLaneCount; ++to) {
      // The state is the two lane numbers as digits: lane 1 to lane 3 is 13, lane 2 to lane 1 is
      // 21. Staying put (11, 22, 33) has no clip, which leaves six moves.
      const ClipRef clip = moves.ClipFor(from * 10 + to);
      if (from == to) {
        EXPECT_EQ(clip, nullptr);
        continue;
      }
      SCOPED_TRACE(std::to_string(from * 10 + to));
      ASSERT_NE(clip, nullptr);
      ASSERT_EQ(clip->positions.size(), 1u);
      EXPECT_EQ(clip->positions[0].path, "");
      // The first and last samples must equal the rest positions exactly, or a gun would jump when
      // a move begins or ends. Lane 3 is kGunRest[2].
      EXPECT_EQ(SamplePosition(clip->positions[0], 0.0f), scene::kGunRest[from - 1]);
      EXPECT_EQ(SamplePosition(clip->positions[0], clip->length), scene::kGunRest[to - 1]);
      // Exactly two events, one at each end of the clip, so front and back below are different
      // events and nothing fires midway.
      ASSERT_EQ(clip->events.size(), 2u);
      EXPECT_EQ(clip->events.front().operation, "applyroottrue");
      EXPECT_EQ(clip->events.front().time, 0.0f);
      EXPECT_EQ(clip->events.back().operation, "EndAnimations");
      EXPECT_EQ(clip->events.back().time, clip->length);
    }
  }
}

// Records the colliders that enter its node's.
class ContactProbe : public Component {
 public:
  // Nodes in the order they were entered. Repeats are kept, so a size of 1 means one contact in
  // all, not one distinct node.
  std::vector<Node*> met;
  void OnTriggerEnter(Collider& other) override { met.push_back(&other.GetNode()); }
};

class BulletReachTest : public test::GameSceneTest, public ::testing::WithParamInterface<float> {};

// A bullet rising through a row whose signs stand at world height h meets its own lane's
// sign and no other, for every height at which a sign takes hits.
TEST_P(BulletReachTest, ABulletMeetsTheSignOfItsLaneOnly) {
  const float height = GetParam();
  LoadGame();
  gm().SetEnabled(false);  // no row or bullet passes: this is about the geometry alone
  constexpr int kRow = 2;
  // Takes the sign's home height off the row's, so that the sign itself, not the row, ends up at
  // the wanted height.
  Row(kRow).SetLocalPosition({0.0f, height - scene::kSignHome[0].y, 0.0f});
  for (int lane = 1; lane <= kLaneCount; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    Node& bullet = gm().bulletsParent->Child(lane - 1).Child(0);
    // Starts 1.5 below the sign, turned into the stream's local height: for a sign at 0.3 the
    // bullet rises from -1.2 to just under 1.8.
    const float below = height - 1.5f - bullet.Parent()->WorldPosition().y;
    bullet.SetLocalPosition({0.0f, below, 0.0f});
    auto& probe = bullet.AddComponent<ContactProbe>();
    bullet.SetTag("Probe");  // the signs only act on "Bullet": they leave it flying
    bullet.SetActive(true);
    for (int l = 1; l <= kLaneCount; ++l) SignNode(kRow, l).SetActive(true);
    // Faster than the fastest bullets of long runs: 0.2 units a frame.
    for (float y = below; y < height + 1.5f; y += 0.2f) {
      bullet.SetLocalPosition({0.0f, y, 0.0f});
      Step();
    }
    // Fails on a missed sign, on a second contact with the same sign and on a neighbour's, and
    // guards the read of met[0] below.
    ASSERT_EQ(probe.met.size(), 1u);
    EXPECT_EQ(probe.met[0], &SignNode(kRow, lane));
    // The bullet and the signs go off again, so the next lane's bullet, which gets a probe of its
    // own, starts with an empty row.
    bullet.SetActive(false);
    for (int l = 1; l <= kLaneCount; ++l) SignNode(kRow, l).SetActive(false);
  }
}

// From just above the floor, through the lowest height the rows bring a sign to (row 1.5),
// the firing and laser heights, to the hit limit.
INSTANTIATE_TEST_SUITE_P(SignHeights, BulletReachTest,
                         ::testing::Values(0.3f, 0.7f, 1.4f, 2.2f, 4.2f, 6.0f, kSignHitLimit));

}  // namespace
}  // namespace sky
