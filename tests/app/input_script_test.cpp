/*
 * Feeds short texts to the input script parser and checks either the steps it returns or the error
 * it throws. The tests go through one helper that supplies a fixed list of button names, so no
 * game has to run and the result depends on the text alone. Good scripts are compared field by
 * field with the expected steps. Bad ones are rows of a table, run as separate tests, that pair a
 * text with the line number and the words its error must carry.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sky {
namespace {

// The names the parser is told exist. CloseAd is not among them, yet a script below taps it, so
// the parser must accept that one by itself.
constexpr std::array<std::string_view, 2> kButtons{"StartGame", "PauseGame"};

InputScript Parse(std::string_view text) { return ParseInputScript(text, kButtons); }

TEST(InputScript, ReadsEveryKindOfLineSkippingCommentsAndBlankLines) {
  // The text mixes in a trailing comment, leading spaces, a tab, a Windows line end and a last
  // line without a newline.
  const InputScript script = Parse(
      "# a run\n"
      "\n"
      "0 tap button StartGame   # start\n"
      "  12\tpress lane 2\r\n"
      "13 release lane 3\n"
      "on levelup tap button CloseAd\n"
      "on menu press bomb\n"
      "on tutorial release wormhole\n"
      "on gameover tap point 360 640.5\n"
      "on ad tap point -1 0");
  // Ten lines less one comment and one blank. An ASSERT, because the indexing below needs the
  // eight steps to exist.
  ASSERT_EQ(script.steps.size(), 8u);
  const ScriptStep& start = script.steps[0];
  EXPECT_EQ(start.line, 3);
  // The time is either a frame number or an event; std::get throws on the wrong one, so this
  // checks the kind as well as the value.
  EXPECT_EQ(std::get<int64_t>(start.when), 0);
  EXPECT_EQ(start.action, ScriptAction::kTap);
  EXPECT_EQ(start.target.kind, ScriptTargetKind::kButton);
  EXPECT_EQ(start.target.button, "StartGame");

  const ScriptStep& press = script.steps[1];
  EXPECT_EQ(press.line, 4);
  EXPECT_EQ(std::get<int64_t>(press.when), 12);
  EXPECT_EQ(press.action, ScriptAction::kPress);
  EXPECT_EQ(press.target.kind, ScriptTargetKind::kLane);
  EXPECT_EQ(press.target.lane, 2);
  EXPECT_EQ(script.steps[2].action, ScriptAction::kRelease);
  EXPECT_EQ(script.steps[2].target.lane, 3);

  EXPECT_EQ(std::get<ScriptEvent>(script.steps[3].when), ScriptEvent::kLevelUp);
  EXPECT_EQ(script.steps[3].target.button, kCloseAdButton);
  EXPECT_EQ(std::get<ScriptEvent>(script.steps[4].when), ScriptEvent::kMenu);
  EXPECT_EQ(script.steps[4].target.kind, ScriptTargetKind::kBomb);
  EXPECT_EQ(std::get<ScriptEvent>(script.steps[5].when), ScriptEvent::kTutorial);
  EXPECT_EQ(script.steps[5].target.kind, ScriptTargetKind::kWormhole);
  EXPECT_EQ(std::get<ScriptEvent>(script.steps[6].when), ScriptEvent::kGameOver);
  EXPECT_EQ(script.steps[6].target.kind, ScriptTargetKind::kPoint);
  // Exact comparison works here because 360 and 640.5 have exact float values.
  EXPECT_EQ(script.steps[6].target.point, glm::vec2(360.0f, 640.5f));
  EXPECT_EQ(std::get<ScriptEvent>(script.steps[7].when), ScriptEvent::kAd);
  // A point may be negative, unlike a frame number, which the error table refuses as '-1'.
  EXPECT_EQ(script.steps[7].target.point, glm::vec2(-1.0f, 0.0f));
}

TEST(InputScript, AnEmptyOrCommentOnlyScriptHasNoSteps) {
  for (const char* text : {"", "\n\n", "# nothing\n   # at all", " \t\r\n"}) {
    EXPECT_TRUE(Parse(text).steps.empty()) << text;
  }
}

struct BadLine {
  const char* text;
  int line;
  const char* mentions;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

// The first bad line stops the parse, and the message names its line and what is wrong.
TEST_P(InputScriptErrors, NameTheLineAndTheFault) {
  const BadLine& bad = GetParam();
  try {
    // Reaching the next line means nothing was thrown. An exception of another type is not caught
    // here and fails the test too.
    Parse(bad.text);
    FAIL() << "parsed: " << bad.text;
  } catch (const InputScriptError& e) {
    EXPECT_EQ(e.Line(), bad.line);
    const std::string what = e.what();
    // With a start position of 0, rfind can match only at the very beginning, so this is a
    // starts-with check.
    EXPECT_EQ(what.rfind("line " + std::to_string(bad.line) + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(bad.mentions), std::string::npos) << what;
  }
}

// The rows also fix the limits: lanes run from 1 to 3, actions and button names are
// case-sensitive, and a frame number of twenty nines, too big for 64 bits, is an error instead of
// wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadLine{"0 tap button StartGame\nfive tap lane 1", 2, "'five'"},
        BadLine{"-1 tap lane 1", 1, "'-1'"},
        BadLine{"99999999999999999999 tap lane 1", 1, "frame number"},
        BadLine{"1.5 tap lane 1", 1, "'1.5'"}, BadLine{"on", 1, "missing event"},
        BadLine{"on pause tap lane 1", 1, "unknown event 'pause'"},
        BadLine{"\n\n3", 3, "missing action"}, BadLine{"3 hold lane 1", 1, "unknown action 'hold'"},
        BadLine{"3 tap", 1, "missing target"}, BadLine{"3 tap gun 1", 1, "unknown target 'gun'"},
        BadLine{"3 tap lane", 1, "missing lane"}, BadLine{"3 tap lane 0", 1, "no lane '0'"},
        BadLine{"3 tap lane 4", 1, "no lane '4'"}, BadLine{"3 tap lane two", 1, "no lane 'two'"},
        BadLine{"3 tap button", 1, "missing button"},
        BadLine{"3 tap button ResetGame", 1, "unknown button 'ResetGame'"},
        BadLine{"3 tap button startgame", 1, "unknown button 'startgame'"},
        BadLine{"3 tap point 10", 1, "missing y"}, BadLine{"3 tap point x 10", 1, "'x'"},
        BadLine{"3 tap point 10 nan", 1, "'nan'"}, BadLine{"3 tap point inf 10", 1, "'inf'"},
        BadLine{"3 tap lane 1 now", 1, "unexpected 'now'"},
        BadLine{"3 tap bomb 2", 1, "unexpected '2'"},
        BadLine{"3 TAP lane 1", 1, "unknown action 'TAP'"}));

// A script line may be as long as the file: the error quotes only the start of the word.
TEST(InputScript, AnErrorQuotesAtMostSixtyCharactersOfTheWord) {
  const std::string word = std::string(60, 'a') + std::string(100000, 'b');
  try {
    Parse("3 tap button " + word);
    FAIL() << "parsed a long button name";
  } catch (const InputScriptError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'" + std::string(60, 'a') + "...'"), std::string::npos) << what;
    // The pair "ab" occurs in the word only where its 60th character meets the 61st, so its
    // absence shows that the quote stopped in time.
    EXPECT_EQ(what.find("ab"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace sky
