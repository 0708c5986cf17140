// The log as it reaches the file: each line as the game wrote it, but with no way for a
// text from outside to forge a line or drive a terminal, no line longer than 4 KiB, a file
// that stays under 4 MB with one previous file, and nothing lost at a frame's end, after a
// failure line or in a crash.

#include "platform/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/file_bytes.h"
#include "helpers/temp_dir.h"
#include "platform/world.h"

namespace sky {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class FileLogTest : public ::testing::Test {
 protected:
  std::string Path() const { return (dir_.path() / "skylanes.log").string(); }
  std::string Stored() const { return test::ReadFileBytes(Path()); }

  test::TempDir dir_;
};

TEST_F(FileLogTest, ControlCharactersOtherThanTabAreStoredEscaped) {
  struct Case {
    std::string line;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"API SetRecord Done!", "API SetRecord Done!"},
      {"\tex: at Update", "\tex: at Update"},
      {"API x\nAPI SetRecord Done!", "API x\\nAPI SetRecord Done!"},
      {"API \x1b[2J\x1b]0;owned\x07", "API \\x1b[2J\\x1b]0;owned\\x07"},
      {"a\rb\x7f" + std::string(1, '\0') + "c", "a\\rb\\x7f\\x00c"},
      {"\xD8\xB1\xD8\xAA\xD8\xA8\xD9\x87 \xDB\xB1\xDB\xB2",
       "\xD8\xB1\xD8\xAA\xD8\xA8\xD9\x87 \xDB\xB1\xDB\xB2"},
  };
  std::string expected;
  {
    FileLogSink sink(Path());
    for (const Case& c : cases) {
      sink.Write(c.line);
      expected += c.stored + "\n";
    }
  }
  EXPECT_EQ(Stored(), expected);
}

TEST_F(FileLogTest, ALineOverFourKibibytesIsCutWithANoteOfItsLength) {
  const std::string note = " [cut: the line has 1048576 bytes]\n";
  struct Case {
    const char* what;
    std::string line;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"plain", std::string(1 << 20, 'x'), std::string(4096, 'x') + note},
      {"exactly the limit", std::string(4096, 'y'), std::string(4096, 'y') + "\n"},
      // An escape that would pass the limit is left out whole.
      {"escape at the cut", std::string(4094, 'z') + "\n" + std::string((1 << 20) - 4095, 'z'),
       std::string(4094, 'z') + "\\n" + note},
      {"escape past the cut", std::string(4095, 'z') + "\n" + std::string((1 << 20) - 4096, 'z'),
       std::string(4095, 'z') + note},
      // So is a character that would be split: "w" and 2047 of them fill 4095 bytes.
      {"character at the cut", "w" + Repeat("\xC3\xA9", 1 << 19),
       "w" + Repeat("\xC3\xA9", 2047) + " [cut: the line has 1048577 bytes]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path());
    {
      FileLogSink sink(Path());
      sink.Write(c.line);
    }
    EXPECT_TRUE(Stored() == c.stored) << Stored().substr(4000);
  }
}

// Nothing reaches the file until the frame ends, unless a failure is reported.
TEST_F(FileLogTest, LinesReachTheFileAtTheFrameEndAndAtAFailureLine) {
  FileLogSink sink(Path());
  Log::AddSink(&sink);
  World world{Services{}};
  Log::Write("first");
  EXPECT_EQ(Stored(), "");
  world.Tick(1.0 / 60.0);
  EXPECT_EQ(Stored(), "first\n");
  Log::WriteFailure("Sequence of X on 'y' failed: boom");
  EXPECT_EQ(Stored(), "first\nSequence of X on 'y' failed: boom\n");
  Log::WriteDetail("for the verbose output only");
  world.Tick(1.0 / 60.0);
  EXPECT_EQ(Stored(), "first\nSequence of X on 'y' failed: boom\n");
  Log::RemoveSink(&sink);
}

TEST_F(FileLogTest, TheFileIsTheOwnersOnly) {
  { FileLogSink sink(Path()); }
  struct stat status {};
  ASSERT_EQ(stat(Path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// At 4 MB the file becomes the previous one, replacing the one before: the log never
// takes more than twice that, and the newest lines are always kept.
TEST_F(FileLogTest, RotatesAtFourMegabytesKeepingOnePreviousFile) {
  const std::string line(999, 'a');  // 1000 bytes stored
  const std::string previous = Path() + ".1";
  const int per_file = static_cast<int>(FileLogSink::kRotateBytes / 1000);
  FileLogSink sink(Path());
  for (int i = 0; i < per_file; ++i) sink.Write(line);
  sink.Write("the last line of the first file");
  sink.Flush();
  EXPECT_FALSE(std::filesystem::exists(previous));
  EXPECT_EQ(std::filesystem::file_size(Path()), static_cast<std::uintmax_t>(per_file) * 1000 + 32);

  for (int i = 0; i < per_file; ++i) sink.Write(line);
  sink.Flush();
  EXPECT_LE(std::filesystem::file_size(Path()), FileLogSink::kRotateBytes);
  EXPECT_LE(std::filesystem::file_size(previous), FileLogSink::kRotateBytes);
  EXPECT_NE(test::ReadFileBytes(previous).find("the last line of the first file"),
            std::string::npos);

  for (int i = 0; i < 2 * per_file; ++i) sink.Write(line);
  sink.Write("the newest line");
  sink.Flush();
  EXPECT_EQ(test::ReadFileBytes(previous).find("the last line of the first file"),
            std::string::npos);
  EXPECT_TRUE(Stored().ends_with("the newest line\n"));
  EXPECT_FALSE(std::filesystem::exists(Path() + ".2"));
  // The previous file is the player's too.
  struct stat status {};
  ASSERT_EQ(stat(previous.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A crash keeps the lines of the frame it happened in.
TEST_F(FileLogTest, ACrashSignalFlushesTheLinesNotYetWritten) {
  const struct {
    const char* what;
    void (*crash)();
  } cases[] = {
      {"abort", [] { std::abort(); }},
      {"segmentation fault", [] { std::raise(SIGSEGV); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path());
    EXPECT_DEATH(
        {
          FileLogSink sink(Path());
          sink.Write(std::string("last words before ") + c.what);
          c.crash();
        },
        "");
    EXPECT_EQ(Stored(), std::string("last words before ") + c.what + "\n");
  }
}

}  // namespace
}  // namespace sky
