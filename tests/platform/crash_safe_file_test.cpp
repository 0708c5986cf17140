#include "platform/crash_safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers/temp_dir.h"

namespace sky {
namespace {

// A buffered file of the kind the log and the replay recorder keep.
struct Pending {
  int fd;
  std::string bytes;
};

void WritePending(void* target) {
  const auto* pending = static_cast<Pending*>(target);
  WriteAll(pending->fd, pending->bytes.data(), pending->bytes.size());
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Registers three buffered files, forgets the last, and crashes.
void CrashWithPendingFiles(const std::filesystem::path& dir) {
  Pending log{open((dir / "log").c_str(), O_WRONLY | O_CREAT, 0600), "log lines"};
  Pending gone{open((dir / "gone").c_str(), O_WRONLY | O_CREAT, 0600), "closed"};
  Pending replay{open((dir / "replay").c_str(), O_WRONLY | O_CREAT, 0600), "replay frames"};
  FlushOnCrash(WritePending, &log);
  FlushOnCrash(WritePending, &gone);
  FlushOnCrash(WritePending, &replay);
  ForgetOnCrash(&gone);
  std::raise(SIGSEGV);
}

// Every file still registered is written out on a crash; a forgotten one is not.
TEST(CrashSafeFile, ACrashWritesOutEveryRegisteredFileAndNoForgottenOne) {
  const test::TempDir dir;
  EXPECT_DEATH(CrashWithPendingFiles(dir.path()), "");
  EXPECT_EQ(Read(dir.path() / "log"), "log lines");
  EXPECT_EQ(Read(dir.path() / "replay"), "replay frames");
  EXPECT_EQ(Read(dir.path() / "gone"), "");
}

}  // namespace
}  // namespace sky
