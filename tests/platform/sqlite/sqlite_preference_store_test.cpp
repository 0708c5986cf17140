/*
 * Runs the preference store on real database files in temporary folders and checks them from
 * outside through a second SQLite connection: when writes arrive, and what survives a reopen, a
 * refused commit or a killed process. Log lines are compared as well, since the store reports its
 * failures there and goes on working. Unusable files are built by a table of functions and run
 * through one parameterised test. Crash safety is tested by forking a child that commits frames
 * until it is killed, then reading what it left.
 */
#include "platform/sqlite/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "helpers/file_bytes.h"
#include "helpers/temp_dir.h"
#include "platform/log.h"
#include "platform/sqlite/sqlite_handles.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// SQLite keeps the text of a CREATE TABLE in sqlite_schema, and the reopen test compares it as a
// string, so even other spacing in the store's own statement would fail there.
constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// A second connection to the file, as another program reading it would have.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is taken over
    // before the result is checked; otherwise it would leak.
    db_.reset(raw);
    EXPECT_EQ(rc, SQLITE_OK) << file;
  }

  void Exec(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    // The message stays null when the statement succeeds, and sqlite3_free does nothing with null.
    sqlite3_free(message);
  }

  // The first column of the first row as text; empty when there is none.
  std::string QueryText(const std::string& sql) {
    const SqliteStatement statement = Prepare(sql.c_str());
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return {};
    // The text belongs to the statement and ends with it, so it is copied into the returned
    // string. An SQL NULL gives a null pointer and reads as empty.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text ? text : "";
  }

  // An absent key gives nullopt, which keeps it apart from a stored 0.
  std::optional<int64_t> Value(const std::string& key) {
    const SqliteStatement statement = Prepare("SELECT value FROM prefs WHERE key = ?1");
    sqlite3_bind_text(statement.get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
  }

  // Closing then leaves the write-ahead log in place, as a crash would.
  void KeepLogOnClose() {
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }

 private:
  SqliteStatement Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_.get());
    return SqliteStatement(raw);
  }

  SqliteDb db_;
};

fs::path Companion(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

// What must survive a move aside: the bytes of the file and of its write-ahead log, or of
// everything inside it when it is a folder.
std::map<std::string, std::string> Contents(const fs::path& file) {
  std::map<std::string, std::string> contents;
  if (fs::is_directory(file)) {
    for (const auto& entry : fs::recursive_directory_iterator(file)) {
      // Keys are paths relative to the folder, so the maps compare equal before and after the
      // folder itself is renamed.
      contents[fs::relative(entry.path(), file).string()] = ReadFileBytes(entry.path());
    }
    return contents;
  }
  contents["main"] = ReadFileBytes(file);
  // The -shm index is left out: SQLite can rebuild it from the log, so it holds nothing that could
  // be lost.
  if (fs::exists(Companion(file, "-wal"))) contents["wal"] = ReadFileBytes(Companion(file, "-wal"));
  return contents;
}

// "prefs.db.unreadable-YYYYMMDD-HHMMSS"
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "prefs.db.unreadable-";
  const std::string stamp = name.starts_with(prefix) ? name.substr(prefix.size()) : "";
  const char* digits = "0123456789";
  // In 20261222-235959 the first character that is not a digit is the dash at index 8, and none
  // follows from index 9 on. A longer ending such as -wal or -2 fails the length check, so moved
  // companions are not counted as moved databases.
  return stamp.size() == 15 && stamp[8] == '-' && stamp.find_first_not_of(digits) == 8 &&
         stamp.find_first_not_of(digits, 9) == std::string::npos;
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> moved;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (IsMovedAsideName(entry.path().filename().string())) moved.push_back(entry.path());
  }
  return moved;
}

TEST(SqlitePreferenceStoreTest, ValuesSurviveReopenInTheSharedSchema) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // The two ends of the int32_t range are legal values: 2147483647 must come back here, while
  // 2147483648 in ValueWiderThan32Bits makes a file unreadable.
  std::map<std::string, int32_t> values = {
      {"Coin", 120},
      {"Level", -7},
      {"ScoreRecord", std::numeric_limits<int32_t>::max()},
      {"interitt", std::numeric_limits<int32_t>::min()},
      {"it's\"; DROP TABLE prefs; --", 1},  // keys are data, never SQL
  };
  {
    LogCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    for (const auto& [key, value] : values) store->SetInt(key, value);
    store->Commit();
    store->SetInt("Zu4Sound", 0);  // still pending when the store closes
    EXPECT_TRUE(log.Lines().empty());
  }
  values["Zu4Sound"] = 0;
  // The store is a temporary and closes at the end of this statement, before the second connection
  // opens the file.
  EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(), values);

  OtherConnection other(file);
  EXPECT_EQ(other.QueryText("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"), kSchema);
  // Write-ahead logging is recorded in the file itself, so a new connection reports the mode the
  // store chose.
  EXPECT_EQ(other.QueryText("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(other.Value("ScoreRecord"), std::numeric_limits<int32_t>::max());
}

// New keys come from rows made ready at open while they last, and from the heap after them
// or when a key is longer than those rows have room for: all of them are stored alike.
TEST(SqlitePreferenceStoreTest, ManyNewKeysAndLongOnesAreStoredAndVisitedLikeAnyOther) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  std::map<std::string, int32_t> values;
  for (int32_t i = 0; i < 80; ++i) values["key" + std::to_string(i)] = i;
  values[std::string(31, 'a')] = -1;
  values[std::string(33, 'b')] = -2;
  values[std::string(200, 'c')] = -3;
  {
    auto store = SqlitePreferenceStore::Open(file);
    for (const auto& [key, value] : values) store->SetInt(key, value);
    store->SetInt("key3", 33);  // a key set again keeps its one row
    values["key3"] = 33;
    std::map<std::string, int32_t> visited;
    store->ForEach([&](std::string_view key, int32_t value) {
      // emplace returns false for a key already in the map, so a key visited twice fails here even
      // though the finished map would look right.
      EXPECT_TRUE(visited.emplace(std::string(key), value).second);
    });
    EXPECT_EQ(visited, values);
    EXPECT_EQ(store->All(), values);
  }
  EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(), values);
}

TEST(SqlitePreferenceStoreTest, AbsentKeysReadAsTheFallback) {
  TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  store->SetInt("Level", 0);
  store->SetInt("Coin", 3);
  store->SetInt("Coin", 4);

  EXPECT_TRUE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level", 5), 0);  // a stored zero is not an absent key
  EXPECT_EQ(store->GetInt("Coin", 5), 4);
  EXPECT_FALSE(store->HasKey("TutoVars"));
  EXPECT_EQ(store->GetInt("TutoVars"), 0);
  EXPECT_EQ(store->GetInt("TutoVars", 9), 9);
  EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"Coin", 4}, {"Level", 0}}));
}

TEST(SqlitePreferenceStoreTest, WritesReachTheFileOnlyAtCommit) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  auto store = SqlitePreferenceStore::Open(file);
  OtherConnection other(file);

  store->SetInt("A", 1);
  store->SetInt("B", 2);
  // The store answers with the pending value while the other connection still finds no row.
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_EQ(other.Value("A"), std::nullopt);
  store->Commit();
  EXPECT_EQ(other.Value("A"), 1);
  EXPECT_EQ(other.Value("B"), 2);

  // Only A changes this time, so B must keep its 2 through a commit that does not set it.
  store->SetInt("A", 3);
  EXPECT_EQ(other.Value("A"), 1);
  store->Commit();
  EXPECT_EQ(other.Value("A"), 3);
  EXPECT_EQ(other.Value("B"), 2);
}

TEST(SqlitePreferenceStoreTest, FailedCommitIsLoggedOnceAndRetried) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  auto store = SqlitePreferenceStore::Open(file);
  OtherConnection other(file);
  LogCapture log;

  // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so both commits below
  // find the file locked.
  other.Exec("BEGIN IMMEDIATE");  // another writer holds the file
  store->SetInt("Coin", 10);
  store->Commit();
  store->SetInt("Level", 2);
  store->Commit();
  const std::string failure = "Preferences: could not save to " + file.string() +
                              " (database is locked); will keep trying.";
  // Two commits failed, but only the first is logged. Both values stay pending, so the next commit
  // after the lock is released writes Coin and Level together and logs that saving works again.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{failure});
  EXPECT_EQ(store->GetInt("Coin"), 10);

  other.Exec("COMMIT");
  store->Commit();
  EXPECT_EQ(other.Value("Coin"), 10);
  EXPECT_EQ(other.Value("Level"), 2);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             failure, "Preferences: saved to " + file.string() + " again."}));
}

TEST(SqlitePreferenceStoreTest, AWriteRefusedMidCommitSavesNoneOfItsKeys) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  auto store = SqlitePreferenceStore::Open(file);
  OtherConnection other(file);
  LogCapture log;

  // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open with Coin
  // in it. The store has to roll back itself, or Coin could be saved without Level and the write
  // lock would stay held.
  other.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Level' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  store->SetInt("Coin", 10);  // written before "Level" in the same transaction
  store->SetInt("Level", 2);
  store->Commit();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(other.Value("Coin"), std::nullopt);

  other.Exec("DROP TRIGGER refuse");  // needs the write lock: the failed commit must let it go
  store->Commit();
  EXPECT_EQ(other.Value("Coin"), 10);
  EXPECT_EQ(other.Value("Level"), 2);
}

TEST(SqlitePreferenceStoreTest, CreatesAMissingDataFolder) {
  TempDir dir;
  const fs::path file = dir.path() / "share" / "skylanes" / "prefs.db";
  // No Commit is called: the temporary store closes at the end of the statement, and closing it is
  // what saves Coin.
  SqlitePreferenceStore::Open(file)->SetInt("Coin", 7);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("Coin"), 7);
}

TEST(SqlitePreferenceStoreTest, KeepsValuesInMemoryWhenNoDatabaseCanBeCreated) {
  TempDir dir;
  // A plain file in the folder's place makes creating the database fail for every user, while a
  // folder without write permission would not stop root.
  const fs::path blocker = dir.path() / "data";
  WriteFileBytes(blocker, "a file where the data folder should be");
  const fs::path file = blocker / "prefs.db";
  LogCapture log;

  auto store = SqlitePreferenceStore::Open(file);
  store->SetInt("Coin", 5);
  store->Commit();
  EXPECT_EQ(store->GetInt("Coin"), 5);
  // Commit adds no line of its own, since the loss was already reported at opening. This is an
  // ASSERT because the next lines read the first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("Preferences: could not create " + file.string() + " ("));
  EXPECT_TRUE(log.Lines()[0].ends_with("); progress will not be saved.")) << log.Lines()[0];
  EXPECT_EQ(ReadFileBytes(blocker), "a file where the data folder should be");
}

// Ways a prefs.db can be unusable; each writes one at `file`.
struct UnreadableCase {
  const char* name;
  void (*make)(const fs::path& file);
};

// GoogleTest finds this function by its name and signature when it prints a parameter; without it,
// failures would show the raw bytes of the struct.
void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

// The temporary connection closes before this returns, so a case can go on to cut or overwrite the
// finished file.
void MakeDatabase(const fs::path& file, const std::string& sql) { OtherConnection(file).Exec(sql); }

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
const UnreadableCase kUnreadableCases[] = {
    {"Garbage",
     [](const fs::path& file) {
       WriteFileBytes(file, std::string(3000, '\x5a') + "not a database");
     }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
       // Each key has 63 characters, "key" and 60 digits, so 400 rows fill many pages. Cutting the
       // file in half then loses pages that are in use, while the header at the start stays whole.
       MakeDatabase(file, std::string(kSchema) +
                              "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 400) INSERT INTO prefs SELECT printf('key%060d', i), i "
                              "FROM n");
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"DamagedKeyIndex",  // rows read fine, but every later write would fail
     [](const fs::path& file) {
       MakeDatabase(file, std::string(kSchema) + "; INSERT INTO prefs VALUES('Coin', 1)");
       OtherConnection db(file);
       // SQLite backs the TEXT primary key with an index of this name, kept in pages apart from
       // the table's rows. Its root page is looked up rather than assumed.
       const int64_t page = std::stoll(db.QueryText(
           "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
       const int64_t page_size = std::stoll(db.QueryText("PRAGMA page_size"));
       // Opening with both in and out keeps the existing bytes; out alone would empty the file.
       std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
       // Pages are numbered from 1, so with pages of 4096 bytes, page 3 starts at (3 - 1) * 4096 =
       // 8192.
       bytes.seekp((page - 1) * page_size);
       bytes << std::string(static_cast<size_t>(page_size), '\x7f');
     }},
    {"Folder",
     [](const fs::path& file) {
       // The note lets the test see that a folder is moved with what it holds.
       fs::create_directory(file);
       WriteFileBytes(file / "note.txt", "kept");
     }},
    {"OtherTables",
     [](const fs::path& file) {
       // A sound database without a prefs table is also moved aside, rather than having the table
       // added to it.
       MakeDatabase(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
     }},
    {"NullableValue",
     [](const fs::path& file) {
       // Without NOT NULL a row could hold no value at all, so this table is refused even though
       // it is empty.
       MakeDatabase(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)");
     }},
    {"ValueWiderThan32Bits",
     [](const fs::path& file) {
       // This is one more than the largest int32_t, but SQLite integers have up to 64 bits, so it
       // is stored without complaint.
       MakeDatabase(file, std::string(kSchema) + "; INSERT INTO prefs VALUES('Coin', 2147483648)");
     }},
    {"TextValue",
     [](const fs::path& file) {
       // INTEGER is only a preferred type in SQLite: text that does not look like a number is
       // stored as text.
       MakeDatabase(file, std::string(kSchema) + "; INSERT INTO prefs VALUES('Coin', 'many')");
     }},
    {"RealValue",
     [](const fs::path& file) {
       // A value with a fraction stays a real number in an INTEGER column, while 1.0 would have
       // been stored as the integer 1.
       MakeDatabase(file, std::string(kSchema) + "; INSERT INTO prefs VALUES('Coin', 1.5)");
     }},
    {"WideValueInWriteAheadLog",
     [](const fs::path& file) {
       // The value is -2^32, whose low 32 bits are all zero, so a plain cast to int32_t would
       // quietly read it as 0.
       OtherConnection db(file);
       db.Exec("PRAGMA journal_mode=WAL; " + std::string(kSchema) +
               "; INSERT INTO prefs VALUES('Coin', -4294967296)");
       // Without this, the last close would copy the log into the main file and delete it, and the
       // case would no longer test a value found only in the log.
       db.KeepLogOnClose();
     }},
};

class UnreadableDatabaseTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableDatabaseTest, IsMovedAsideIntactAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  GetParam().make(file);
  // Taken before the store opens, because afterwards a fresh database stands under the same name.
  const auto original = Contents(file);
  {
    LogCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(store->All().empty());
    // Left uncommitted, so that closing the store has to save it into the fresh file, where the
    // second open looks for it.
    store->SetInt("Level", 3);

    const std::vector<fs::path> moved = MovedAside(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    // For the case with a write-ahead log, this also means that the store's reading must not have
    // merged the log into the file before the move.
    EXPECT_EQ(Contents(moved[0]), original);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_TRUE(line.starts_with("Preferences: could not read " + file.string() + " (")) << line;
    EXPECT_TRUE(line.ends_with("); moved it to " + moved[0].string() + " and started fresh."))
        << line;
  }
  // The second open must accept the fresh file: it logs nothing and moves nothing more aside.
  LogCapture log;
  EXPECT_EQ(SqlitePreferenceStore::Open(file)->All(),
            (std::map<std::string, int32_t>{{"Level", 3}}));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableDatabaseTest, testing::ValuesIn(kUnreadableCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The game's frame loop, until killed: every frame sets A, B and C to the frame number and
// commits. Tells `ready` once the first frame is on disk.
[[noreturn]] void RunFrames(const fs::path& file, int ready) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that stopped early
  auto store = SqlitePreferenceStore::Open(file);
  // Counting goes on from the last saved frame, so each round ends higher than the one before,
  // which the check in the parent relies on.
  int32_t frame = store->GetInt("A");
  // The limit ends a child that is never killed; the parent then sees a normal exit and reports
  // it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (bool first = true; std::chrono::steady_clock::now() < end; first = false) {
    ++frame;
    for (const char* key : {"A", "B", "C"}) store->SetInt(key, frame);
    store->Commit();
    if (first && write(ready, "r", 1) != 1) _exit(1);
  }
  // _exit skips the exit handlers and buffered output that the child copied from the test process
  // at the fork.
  _exit(0);
}

// Starts the frame loop in a child process and kills it at a random moment after its first
// commit.
void KillFramesAtRandom(const fs::path& file, std::mt19937& random) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // RunFrames does not return, so the child never runs the parent's code below.
  if (child == 0) RunFrames(file, ready[1]);
  // With the parent's copy of the write end closed, a child that exits early hangs up the pipe and
  // poll returns at once instead of after two seconds. The exit status below then shows what
  // happened.
  close(ready[1]);
  pollfd wait_ready{.fd = ready[0], .events = POLLIN, .revents = 0};
  EXPECT_EQ(poll(&wait_ready, 1, 2000), 1) << "the child never committed";
  close(ready[0]);
  // The delay is 0 to 24999 microseconds, so over the rounds the kill can land between commits or
  // in the middle of one.
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child to be gone also means its file locks are released before the database is
  // opened again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
}

TEST(SqlitePreferenceStoreCrashTest, AKilledProcessLeavesOneWholeFrame) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // The seed differs on each run and is printed with a failure, so the same delays can be used
  // again, though the exact moment of the kill still depends on scheduling.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int64_t last = 0;
  for (int round = 0; round < 10; ++round) {
    KillFramesAtRandom(file, random);
    std::optional<int64_t> a;
    {
      // This connection opens the file before the store does, so it sees what SQLite recovers by
      // itself. Every frame sets all three keys in one commit, so different values would mean that
      // part of a frame was saved.
      OtherConnection other(file);
      EXPECT_EQ(other.QueryText("PRAGMA integrity_check"), "ok");
      a = other.Value("A");
      ASSERT_TRUE(a.has_value());
      EXPECT_EQ(other.Value("B"), a);
      EXPECT_EQ(other.Value("C"), a);
    }
    // The child starts from the last value and reports only after a commit, so at least one higher
    // frame must be there.
    EXPECT_GT(*a, last) << "a committed frame was lost";
    last = *a;
    LogCapture log;
    // A log line here would mean the store could not use the file the killed process left behind.
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("C"), *a);
    EXPECT_TRUE(log.Lines().empty());
  }
}

}  // namespace
}  // namespace sky
