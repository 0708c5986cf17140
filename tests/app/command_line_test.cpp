// The skylanes executable as a user runs it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "helpers/local_https_record_server.h"
#include "helpers/run_skylanes.h"
#include "helpers/test_servers.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

using test::ProcessResult;
using test::RunSkylanes;

TEST(CommandLine, BadOptionsExitWithCodeTwoNamingTheOptionAndWriteNothing) {
  test::TempDir dir;
  const std::string data = " --data-dir " + (dir.path() / "d").string();
  for (const std::string bad : {"--frames x", "--frames -3", "--dt 0", "--seed z", "--nope"}) {
    SCOPED_TRACE(bad);
    const ProcessResult run = RunSkylanes("--headless " + bad + data);
    EXPECT_EQ(run.exit_code, 2);
    const std::string option = bad.substr(0, bad.find(' '));
    EXPECT_NE(run.output.find(option), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "d"));
}

TEST(CommandLine, HeadlessRunCreatesTheStoreAndTheLog) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  const auto log = dir.path() / "run.log";
  const ProcessResult run = RunSkylanes("--headless --frames 600 --data-dir " + data.string() + " --log " +
                              log.string());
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

// The record loop as a player would run it: the stored record goes to the server and the
// rank comes back; a server that is not there is logged and the game plays on.
TEST(CommandLine, PostsTheRecordToTheConfiguredServer) {
  const test::LocalHttpsRecordServer server;
  test::TempDir dir;
  const std::string common = "--headless --realtime --frames 120 --data-dir " +
                             (dir.path() / "d").string() + " --verbose";
  const ProcessResult reached = RunSkylanes(common + " --record-server " + server.BaseUrl() +
                                            " --ca-file " +
                                            server.Certificates().caCertificate.string());
  EXPECT_EQ(reached.exit_code, 0);
  EXPECT_NE(reached.output.find("API SetRecord Done!"), std::string::npos) << reached.output;
  const ProcessResult refused = RunSkylanes(
      common + " --record-server https://127.0.0.1:" + std::to_string(test::ClosedPort()));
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
