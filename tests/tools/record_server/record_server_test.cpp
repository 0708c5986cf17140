/*
 * Tests the record server from outside, over HTTP, with the same cases run on each storage
 * backend. The fixture makes a fresh database per test and starts a server on it; requests then go
 * through Post, or through Record when the answer should be read as the game reads it. Restarting
 * keeps the database, so tests can change options or check what survives. Further tests cover
 * refusals, rate limits, the access log, a run of the game itself over HTTPS and the checks on the
 * server's options.
 */
#include "record_server/record_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "helpers/local_https_record_server.h"
#include "helpers/raw_connection.h"
#include "helpers/record_backends.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"
#include "online/record_response.h"

namespace sky {
namespace {

using nlohmann::json;
using test::RecordBackend;

// The server's behaviour on each storage backend.
class RecordServerTest : public ::testing::TestWithParam<RecordBackend> {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so no database or server is made, and the test body
    // does not run either.
    if (const auto reason = test::BackendUnavailable(GetParam())) GTEST_SKIP() << *reason;
    database_ = test::NewRecordDatabase(GetParam(), folder_.path());
    Restart();
  }

  // Each call names the same database_, so a server restarted with these options finds the records
  // of the one before it.
  RecordServerOptions Options() const {
    RecordServerOptions options;
    options.database = database_;
    options.databaseConnections = 2;
    return options;
  }
  void Restart(RecordServerOptions options) {
    // The old server must be gone before the new one opens the same database. Assignment alone
    // would construct the new one first, with both alive for a while.
    server_.reset();
    server_ = std::make_unique<RecordServer>(options);
  }
  void Restart() { Restart(Options()); }

  httplib::Result Post(const std::string& path, const std::string& body) {
    // A new client per request reads the current port, so it keeps working after a restart and
    // carries no connection over.
    httplib::Client client("127.0.0.1", server_->Port());
    return client.Post(path, body, "application/json");
  }

  // Posts a request of the game's shape and reads the answer as the game does.
  RecordResponse Record(const std::string& path, const std::string& device,
                        std::optional<std::string> record = std::nullopt) {
    // Records travel as strings, and a request without one sends par2 as an explicit null rather
    // than leaving it out.
    json request{{"par1", device}, {"par2", record ? json(*record) : json(nullptr)}};
    const auto result = Post(path, request.dump());
    EXPECT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    return ReadRecordResponse(result->body);
  }

  test::TempDir folder_;
  std::string database_;
  std::unique_ptr<RecordServer> server_;
};

// Runs every TEST_P of this fixture once per backend, with BackendName supplying the readable part
// of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, RecordServerTest,
                         ::testing::Values(RecordBackend::kSqlite, RecordBackend::kPostgres),
                         test::BackendName);

TEST_P(RecordServerTest, KeepsTheHighestRecordPerDevice) {
  // Only a higher value replaces the record: 10, then 5 and -3 leave it at 10, and 20 raises it.
  // Each answer carries the kept record, not the posted one.
  EXPECT_EQ(Record("/api/setrecord", "a", "10").user.Record, 10);
  EXPECT_EQ(Record("/api/setrecord", "a", "5").user.Record, 10);
  const RecordResponse raised = Record("/api/setrecord", "a", "-3");
  EXPECT_EQ(raised.user.Record, 10);
  EXPECT_EQ(Record("/api/setrecord", "a", "20").user.Record, 20);
  const RecordResponse read = Record("/api/getrecord", "a");
  EXPECT_EQ(read.user.Record, 20);
  EXPECT_EQ(read.user.DeviceId, "a");
  // The same id before and after the raise shows that the device's entry was updated and not
  // replaced.
  EXPECT_EQ(read.user.Id, raised.user.Id);
  EXPECT_GT(read.user.Id, 0);
}

TEST_P(RecordServerTest, RanksByTheNumberOfHigherRecords) {
  Record("/api/setrecord", "low", "10");
  Record("/api/setrecord", "high", "30");
  Record("/api/setrecord", "middle", "20");
  Record("/api/setrecord", "tie", "20");
  // The two ends of the 32-bit range must be stored and compared like other records.
  Record("/api/setrecord", "lowest", "-2147483648");
  Record("/api/setrecord", "highest", "2147483647");
  // Rank is one more than the number of strictly higher records. Both devices with 20 have two
  // above them and share rank 3; the one with 10 has four above it, so it gets 5 and nobody gets
  // 4.
  const std::pair<const char*, int32_t> ranks[] = {{"highest", 1}, {"high", 2}, {"middle", 3},
                                                   {"tie", 3},     {"low", 5},  {"lowest", 6}};
  for (const auto& [device, rank] : ranks) {
    EXPECT_EQ(Record("/api/getrecord", device).rank, rank) << device;
  }
  // Raising a record moves it past the others and them down.
  EXPECT_EQ(Record("/api/setrecord", "low", "25").rank, 3);
  // With "low" now at 25, three records are above 20, so "middle" moves from rank 3 to 4.
  EXPECT_EQ(Record("/api/getrecord", "middle").rank, 4);
  const RecordResponse unknown = Record("/api/getrecord", "nobody");
  EXPECT_EQ(unknown.user.Id, 0);
  EXPECT_EQ(unknown.user.Record, std::nullopt);
  // A device without a record ranks behind all six that have one.
  EXPECT_EQ(unknown.rank, 7);
  // Asking created nothing.
  EXPECT_EQ(Record("/api/getrecord", "nobody").rank, 7);
}

TEST_P(RecordServerTest, KeepsRecordsAndRanksAcrossRestarts) {
  // 64 characters is the longest id accepted; 65 is among the refused requests further down. The
  // other id samples the ends of each allowed character range plus the underscore and the hyphen.
  const std::string device(64, 'z');
  const std::string allowed = "AZaz09_-";
  Record("/api/setrecord", device, "7");
  Record("/api/setrecord", allowed, "9");
  // The new server has only the database to go by, so the ranks below must be rebuilt from stored
  // records: 9 is first and 7 second.
  Restart();
  const RecordResponse read = Record("/api/getrecord", device);
  EXPECT_EQ(read.user.DeviceId, device);
  EXPECT_EQ(read.user.Record, 7);
  EXPECT_EQ(read.rank, 2);
  EXPECT_EQ(Record("/api/getrecord", allowed).rank, 1);
}

TEST_P(RecordServerTest, AnswersTheConnectionTestAndTheHealthCheck) {
  const auto connected = Post("/api/user/test-connection", "{}");
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->status, 200);
  EXPECT_EQ(json::parse(connected->body)["message"], "connected");
  httplib::Client client("127.0.0.1", server_->Port());
  const auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

TEST_P(RecordServerTest, RefusesBadRequestsWithAMessageAndChangesNothing) {
  Record("/api/setrecord", "kept", "50");
  // The filler alone is as long as the cap, so the JSON around it pushes the body over. Without
  // the filler the request would be valid, which leaves size as the only reason to refuse it.
  const std::string tooLarge = json{
      {"par1", "kept"},
      {"par2", "99"},
      {"par3", std::string(RecordServer::kMaxBodyBytes,
                           'x')}}.dump();
  // The bad posts offer 99, where they have a usable number, against a kept record of 50, so one
  // accepted by mistake would show as a raised record or a changed rank. The value 2147483648 is
  // one past the largest 32-bit integer.
  const std::pair<const char*, std::string> bodies[] = {
      {"/api/setrecord", "not json"},
      {"/api/setrecord", "[1,2]"},
      {"/api/setrecord", R"({"par2":"99"})"},
      {"/api/setrecord", R"({"par1":"","par2":"99"})"},
      {"/api/setrecord", R"({"par1":7,"par2":"99"})"},
      {"/api/setrecord", R"({"par1":"kept x","par2":"99"})"},
      {"/api/setrecord", R"({"par1":"x'); DROP TABLE users; --","par2":"99"})"},
      {"/api/setrecord", R"({"par1":"kept\n","par2":"99"})"},
      {"/api/setrecord", R"({"par1":"\u0633","par2":"99"})"},
      {"/api/setrecord", json{{"par1", std::string(65, 'k')}, {"par2", "99"}}.dump()},
      {"/api/getrecord", R"({"par1":"../kept"})"},
      {"/api/setrecord", R"({"par1":"kept"})"},
      {"/api/setrecord", R"({"par1":"kept","par2":null})"},
      {"/api/setrecord", R"({"par1":"kept","par2":99})"},
      {"/api/setrecord", R"({"par1":"kept","par2":"abc"})"},
      {"/api/setrecord", R"({"par1":"kept","par2":"99.5"})"},
      {"/api/setrecord", R"({"par1":"kept","par2":" 99"})"},
      {"/api/setrecord", R"({"par1":"kept","par2":"2147483648"})"},
      {"/api/setrecord", tooLarge},
      {"/api/getrecord", "{"},
      {"/api/user/test-connection", "no"},
      {"/api/elsewhere", "{}"},
  };
  for (const auto& [path, body] : bodies) {
    SCOPED_TRACE(std::string(path) + " " + body.substr(0, 60));
    const auto result = Post(path, body);
    ASSERT_TRUE(result);
    // Any 4xx status will do here; what matters is that the client is blamed and gets a JSON
    // answer with a message and null data.
    EXPECT_GE(result->status, 400);
    EXPECT_LT(result->status, 500);
    const json answer = json::parse(result->body);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_TRUE(answer["data"].is_null());
  }
  EXPECT_EQ(Record("/api/getrecord", "kept").user.Record, 50);
  // Rank 1 also shows that no refused post created another device with 99, which would have pushed
  // this one to 2.
  EXPECT_EQ(Record("/api/getrecord", "kept").rank, 1);
}

// A body is counted as it arrives, whatever its framing: an endless chunked body is cut off
// at the cap, and a compressed one (small on the wire, huge inflated) is never read.
TEST_P(RecordServerTest, ChunkedAndCompressedBodiesAreRefusedAtTheCap) {
  Record("/api/setrecord", "kept", "50");
  // One chunk in wire form: the size in hexadecimal, 4000 for 16384 bytes, then the data and a
  // line end. 64 of them make the 1 MiB sent below.
  const std::string chunk = std::string("4000\r\n") + std::string(0x4000, ' ') + "\r\n";
  const struct {
    const char* name;
    std::string head;
    int status;
  } cases[] = {
      {"chunked", "Transfer-Encoding: chunked\r\n", 413},
      {"gzip", "Content-Encoding: gzip\r\nContent-Length: 1000000\r\n", 415},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    // A raw connection is needed because the bodies are deliberately never finished, which an
    // ordinary client would not send.
    test::RawConnection connection(server_->Port());
    connection.Send("POST /api/setrecord HTTP/1.1\r\nContent-Type: application/json\r\n" +
                    refused.head + "\r\n");
    // 1 MiB, far past the cap, unless the server has closed the connection before.
    for (int i = 0; i < 64 && connection.Send(chunk); ++i) {
    }
    bool closed = false;
    const std::string answer = connection.ReadUntilClosed(std::chrono::seconds(3), closed);
    // The gzip case must be refused from its headers alone, so it does not matter that the bytes
    // sent after them are not gzip data.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(refused.status)))
        << answer.substr(0, 60);
    EXPECT_TRUE(closed);
  }
  EXPECT_EQ(Record("/api/getrecord", "kept").user.Record, 50);
}

TEST_P(RecordServerTest, OtherMethodsOnTheEndpointsGet405) {
  httplib::Client client("127.0.0.1", server_->Port());
  for (const char* path : {"/api/setrecord", "/api/getrecord", "/api/user/test-connection"}) {
    SCOPED_TRACE(path);
    // A HEAD answer carries no body, so the checks common to all four methods look only at the
    // status and the Allow header.
    const httplib::Result answers[] = {client.Get(path), client.Put(path, "{}", "application/json"),
                                       client.Delete(path), client.Head(path)};
    for (const auto& answer : answers) {
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 405);
      EXPECT_EQ(answer->get_header_value("Allow"), "POST");
    }
  }
  // The health check is the reverse of the endpoints above: it answers GET and refuses POST.
  EXPECT_EQ(client.Post("/healthz", "{}", "application/json")->status, 405);
}

TEST_P(RecordServerTest, LimitsEachClientAddressWith429) {
  RecordServerOptions options = Options();
  // At 0.001 requests per second, one more would be earned only after about 1000 seconds, so the
  // burst of 3 is all the test can use and the fourth request is refused.
  options.requestsPerSecond = 0.001;
  options.requestBurst = 3;
  Restart(options);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("/api/getrecord", R"({"par1":"a"})")->status, 200);
  const auto refused = Post("/api/getrecord", R"({"par1":"a"})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
  // The health check is not the client's traffic.
  httplib::Client client("127.0.0.1", server_->Port());
  EXPECT_EQ(client.Get("/healthz")->status, 200);
}

TEST_P(RecordServerTest, AccessLogHasOneJsonLinePerRequestWithoutTheDeviceIdInClear) {
  // The log callback holds references to lines and mutex, while server_ is a fixture member that
  // outlives them. The reset inside the loop therefore has to end the server before these locals
  // go away.
  std::vector<std::string> lines;
  std::mutex mutex;
  RecordServerOptions options = Options();
  options.accessLog = [&](const std::string& line) {
    // The callback may run on a server thread, so appending takes the lock.
    const std::lock_guard lock(mutex);
    lines.push_back(line);
  };
  const std::string device = "secret-device-0123456789";
  // Behind a proxy the last address in the list counts, as the one the nearest proxy added;
  // earlier entries can be whatever the client sent. Without a proxy the header is ignored.
  const httplib::Headers forwarded{{"X-Forwarded-For", "198.51.100.7, 203.0.113.9"}};
  for (const bool behindProxy : {false, true}) {
    SCOPED_TRACE(behindProxy ? "behind a proxy" : "direct");
    lines.clear();
    options.behindProxy = behindProxy;
    Restart(options);
    httplib::Client client("127.0.0.1", server_->Port());
    const std::string body = json{{"par1", device}, {"par2", "5"}}.dump();
    EXPECT_EQ(client.Post("/api/setrecord", forwarded, body, "application/json")->status, 200);
    // Sent without the forwarding header, so the connection's own address is logged in both
    // rounds.
    Post("/api/setrecord", "not json");
    // Ending the server first lets the test count and read the lines without the lock, as no
    // request is still being logged.
    server_.reset();
    ASSERT_EQ(lines.size(), 2u);
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["method"], "POST");
    EXPECT_EQ(first["path"], "/api/setrecord");
    EXPECT_EQ(first["status"], 200);
    EXPECT_EQ(first["client"], behindProxy ? "203.0.113.9" : "127.0.0.1");
    EXPECT_EQ(first["device"], DeviceHashPrefix(device));
    EXPECT_EQ(first["device"].get<std::string>().size(), 12u);
    // The log holds only a 12-character hash prefix, and the raw line is searched so that the id
    // cannot hide in some other field.
    EXPECT_EQ(lines[0].find(device), std::string::npos);
    EXPECT_EQ(json::parse(lines[1])["status"], 400);
    EXPECT_EQ(json::parse(lines[1])["client"], "127.0.0.1");
  }
}

// The game's own record loop over HTTPS, with its record in the backend's database.
TEST_P(RecordServerTest, TheGamePostsItsRecordOverHttps) {
  // This server has its own database and certificates; the fixture's plain HTTP server takes no
  // part.
  const test::LocalHttpsRecordServer server(test::NewRecordDatabase(GetParam(), folder_.path()));
  const test::ProcessResult run = test::RunSkylanes(
      "--headless --realtime --frames 120 --verbose --data-dir " +
      (folder_.path() / "game").string() + " --record-server " + server.BaseUrl() + " --ca-file " +
      server.Certificates().caCertificate.string());
  EXPECT_EQ(run.exit_code, 0);
  // Looks for the game's own success message, because an exit code of 0 alone would not show that
  // the record was posted.
  EXPECT_NE(run.output.find("API SetRecord Done!"), std::string::npos) << run.output;
}

// Each step changes one thing in the same options. Listening on all interfaces without a
// certificate and naming a certificate without its key are both invalid arguments; a complete pair
// whose files cannot be read is a runtime error.
TEST(RecordServerOptions, RefusesUnsafeOrIncompleteSetups) {
  test::TempDir folder;
  RecordServerOptions options;
  options.database = (folder.path() / "records.db").string();
  options.host = "0.0.0.0";
  EXPECT_THROW(RecordServer{options}, std::invalid_argument);
  options.host = "127.0.0.1";
  options.certificateFile = (folder.path() / "server.pem").string();
  EXPECT_THROW(RecordServer{options}, std::invalid_argument);
  options.keyFile = (folder.path() / "server-key.pem").string();
  EXPECT_THROW(RecordServer{options}, std::runtime_error);  // the files do not exist
}

}  // namespace
}  // namespace sky
