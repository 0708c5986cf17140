// Typing into the debug panel's fields as the desktop does: a click gives a field the
// keyboard, backspace takes whole characters, Enter submits through the field's button.

#include <gtest/gtest.h>

#include "game/game_scene_fixture.h"
#include "platform/input_field.h"

namespace sky {
namespace {

// Drives the debug panel's text fields with pointer presses and checks which field holds the
// keyboard and what submitting does with the typed text. The fixture registers the scenes with
// debug controls before it loads the game, because the tests look the fields up by path, and a
// click is a press and a release with a frame after each.
class DebugFieldsTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    RegisterScenes(world, SceneOptions{.debug_controls = true});
    LoadGame();
    Step();
  }
  InputField& Field(const char* path) const {
    return Require(world.Find(path), path).RequireComponent<InputField>();
  }
  void Click(const InputField& field) {
    const glm::vec2 at = field.GetNode().RequireComponent<UiRect>().ScreenPosition();
    pointer.Press(at);
    Step();
    pointer.Release(at);
    Step();
  }
};

TEST_F(DebugFieldsTest, AClickFocusesOneFieldAndEnterSubmitsIt) {
  InputField& bullets = Field("Canvas/DebugPanel/BulletSpeedField");
  InputField& rows = Field("Canvas/DebugPanel/BtnSpeedSetField");
  EXPECT_EQ(FocusedField(world), nullptr);
  Click(bullets);
  EXPECT_EQ(FocusedField(world), &bullets);
  bullets.Type("4509");
  // 4509 loses its last digit, so the 450 expected after Submit shows that the edit counted.
  bullets.Backspace();
  Click(rows);
  EXPECT_EQ(FocusedField(world), &rows);
  EXPECT_FALSE(bullets.IsFocused());

  Click(bullets);
  bullets.Submit();
  EXPECT_EQ(gm().bulletSpeed, 450);
  EXPECT_EQ(FocusedField(world), nullptr);
}

TEST(InputFieldText, BackspaceRemovesAWholeCharacter) {
  struct Case {
    const char* before;
    const char* after;
  };
  // In UTF-8 the characters removed take one, two, three and four bytes; dropping a single byte
  // would leave a broken tail.
  for (const Case& c : {Case{"ab", "a"}, Case{"", ""}, Case{"a\u00e9", "a"}, Case{"1\u20ac", "1"},
                        Case{"\U0001F600", ""}}) {
    InputField field;
    field.text = c.before;
    field.Backspace();
    EXPECT_EQ(field.text, c.after) << c.before;
  }
}

}  // namespace
}  // namespace sky
