// The skylanes executable as a user runs it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "helpers/file_bytes.h"
#include "helpers/local_https_record_server.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"
#include "helpers/test_servers.h"

namespace sky {
namespace {

using test::ProcessResult;
using test::RunSkylanes;

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Sets "Level" in a store that the game has made.
void StoreLevel(const std::filesystem::path& db, int level) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  const std::string sql =
      "UPDATE prefs SET value = " + std::to_string(level) + " WHERE key = 'Level'";
  EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(handle);
}

TEST(CommandLine, BadOptionsExitWithCodeTwoNamingTheOptionAndWriteNothing) {
  test::TempDir dir;
  const std::string file = (dir.path() / "a-file").string();
  std::fclose(std::fopen(file.c_str(), "w"));
  const std::string data = " --data-dir " + (dir.path() / "d").string();
  // Numbers are decimal, whole where whole ones are asked for, and in range.
  for (const std::string bad : {"--frames x", "--frames -3", "--frames 0x8", "--frames 1e3",
                                "--frames +5", "--dt 0", "--dt 0x1p-4", "--dt inf", "--seed z",
                                "--seed -1", "--seed 99999999999999999999", "--runs 0", "--nope"}) {
    SCOPED_TRACE(bad);
    const ProcessResult run = RunSkylanes("--headless --autoplay " + bad + data);
    EXPECT_EQ(run.exit_code, 2);
    const std::string option = bad.substr(0, bad.find(' '));
    EXPECT_NE(run.output.find(option), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "d"));
  const ProcessResult not_a_folder = RunSkylanes("--headless --data-dir " + file);
  EXPECT_EQ(not_a_folder.exit_code, 2);
  EXPECT_NE(not_a_folder.output.find("--data-dir"), std::string::npos) << not_a_folder.output;
}

// A leading zero is not octal: 010 runs of seed 016 are 10 runs of seed 16.
TEST(CommandLine, NumbersAreDecimal) {
  test::TempDir dir;
  const auto play = [&dir](const std::string& numbers, const char* folder) {
    return RunSkylanes("--headless --autoplay " + numbers + " --data-dir " +
                       (dir.path() / folder).string());
  };
  const ProcessResult zeros = play("--runs 010 --seed 016", "a");
  const ProcessResult plain = play("--runs 10 --seed 16", "b");
  ASSERT_EQ(zeros.exit_code, 0) << zeros.output;
  EXPECT_NE(zeros.output.find("runs ended: 10\n"), std::string::npos) << zeros.output;
  EXPECT_EQ(zeros.output, plain.output);
}

TEST(CommandLine, HeadlessRunCreatesTheStoreAndTheLog) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  const auto log = dir.path() / "run.log";
  const ProcessResult run =
      RunSkylanes("--headless --frames 600 --data-dir " + data.string() + " --log " + log.string());
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(log));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='prefs'", -1, &stmt,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// The log holds the device id and the store the player's progress: both the player's.
TEST(CommandLine, TheDataFolderAndItsFilesAreTheOwnersOnly) {
  test::TempDir dir;
  const auto data = dir.path() / "new" / "data";
  const ProcessResult run = RunSkylanes("--headless --frames 60 --data-dir " + data.string());
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (const auto& [path, mode] : {std::pair{data, 0700u}, std::pair{data / "prefs.db", 0600u},
                                   std::pair{data / "skylanes.log", 0600u}}) {
    SCOPED_TRACE(path.string());
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, mode);
  }
}

TEST(CommandLine, ALogFileThatCannotBeOpenedExitsWithCodeTwo) {
  test::TempDir dir;
  const std::string log = (dir.path() / "missing" / "run.log").string();
  const ProcessResult run = RunSkylanes("--headless --frames 1 --data-dir " +
                                        (dir.path() / "d").string() + " --log " + log);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find(log), std::string::npos) << run.output;
}

// A save that can be read but not written, a read-only file or in a read-only folder, is
// played from and left exactly as it was, and that is said once on standard error and in
// the log. The run is a user's whom file modes bind, as root's writes pass them.
TEST(CommandLine, AReadOnlySaveIsPlayedFromAndLeftAsItIs) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  const std::string player = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  if (RunSkylanes("--help", player).exit_code != 0) GTEST_SKIP() << "no other user can run it";
  test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path out = dir.path() / "out";  // where the player may write
  fs::create_directory(out);
  fs::permissions(out, fs::perms::all);
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
    const fs::path data = dir.path() / (folder ? "folder" : "file");
    const fs::path db = data / "prefs.db";
    ASSERT_EQ(RunSkylanes("--headless --frames 2 --data-dir " + data.string()).exit_code, 0);
    StoreLevel(db, 3);
    // The one of the two that the player may still write is the player's.
    const fs::path locked = folder ? data : db;
    ASSERT_EQ(chmod(locked.c_str(), folder ? 0555 : 0444), 0);
    if (root) {
      ASSERT_EQ(chown((folder ? db : data).c_str(), 65534, 65534), 0);
    }
    const std::string before = test::ReadFileBytes(db);

    const ProcessResult run = RunSkylanes(
        "--headless --autoplay --frames 600 --seed 1 --data-dir " + data.string() + " --log " +
            (out / "run.log").string() + " --state " + (out / "state.json").string(),
        player);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::string said = "progress will not be saved: cannot write " + db.string();
    EXPECT_EQ(Count(run.output, said), 1) << run.output;
    EXPECT_EQ(Count(test::ReadFileBytes(out / "run.log"), "Preferences: " + said), 1);
    EXPECT_NE(test::ReadFileBytes(out / "state.json").find("\"Level\": 3"), std::string::npos);
    EXPECT_TRUE(test::ReadFileBytes(db) == before);
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos) << entry.path();
    }
    chmod(data.c_str(), 0700);
    fs::remove(out / "run.log");
  }
}

// The record loop as a player would run it: the stored record goes to the server and the
// rank comes back; a server that is not there is logged and the game plays on.
TEST(CommandLine, PostsTheRecordToTheConfiguredServer) {
  const test::LocalHttpsRecordServer server;
  test::TempDir dir;
  const std::string common =
      "--headless --realtime --data-dir " + (dir.path() / "d").string() + " --verbose";
  // Six seconds leave room for the handshake under the sanitizers on a busy machine; a
  // refused connection answers within the two seconds.
  const ProcessResult reached =
      RunSkylanes(common + " --frames 360 --record-server " + server.BaseUrl() + " --ca-file " +
                  server.Certificates().caCertificate.string());
  EXPECT_EQ(reached.exit_code, 0);
  EXPECT_NE(reached.output.find("API SetRecord Done!"), std::string::npos) << reached.output;
  const ProcessResult refused =
      RunSkylanes(common + " --frames 120 --record-server https://127.0.0.1:" +
                  std::to_string(test::ClosedPort()));
  EXPECT_EQ(refused.exit_code, 0);
  EXPECT_NE(refused.output.find("API HttpError"), std::string::npos) << refused.output;
  EXPECT_EQ(RunSkylanes("--headless --record-server http://example.com/").exit_code, 2);
}

TEST(CommandLine, HelpExitsZero) {
  const ProcessResult run = RunSkylanes("--help");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("--data-dir"), std::string::npos);
}

}  // namespace
}  // namespace sky
