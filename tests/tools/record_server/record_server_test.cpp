#include "record_server/record_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "helpers/temp_dir.h"
#include "online/record_response.h"

namespace sky {
namespace {

using nlohmann::json;

class RecordServerTest : public ::testing::Test {
 protected:
  RecordServerOptions Options() const {
    RecordServerOptions options;
    options.database = (folder_.path() / "records.db").string();
    return options;
  }

  httplib::Result Post(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", server_->Port());
    return client.Post(path, body, "application/json");
  }

  // Posts a request of the game's shape and reads the answer as the game does.
  RecordResponse Record(const std::string& path, const std::string& device,
                        std::optional<std::string> record = std::nullopt) {
    json request{{"par1", device}, {"par2", record ? json(*record) : json(nullptr)}};
    const auto result = Post(path, request.dump());
    EXPECT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    return ReadRecordResponse(result->body);
  }

  test::TempDir folder_;
  std::unique_ptr<RecordServer> server_ = std::make_unique<RecordServer>(Options());
};

TEST_F(RecordServerTest, KeepsTheHighestRecordPerDevice) {
  EXPECT_EQ(Record("/api/setrecord", "a", "10").user.Record, 10);
  EXPECT_EQ(Record("/api/setrecord", "a", "5").user.Record, 10);
  const RecordResponse raised = Record("/api/setrecord", "a", "-3");
  EXPECT_EQ(raised.user.Record, 10);
  EXPECT_EQ(Record("/api/setrecord", "a", "20").user.Record, 20);
  const RecordResponse read = Record("/api/getrecord", "a");
  EXPECT_EQ(read.user.Record, 20);
  EXPECT_EQ(read.user.DeviceId, "a");
  EXPECT_EQ(read.user.Id, raised.user.Id);
  EXPECT_GT(read.user.Id, 0);
}

TEST_F(RecordServerTest, RanksByTheNumberOfHigherRecords) {
  Record("/api/setrecord", "low", "10");
  Record("/api/setrecord", "high", "30");
  Record("/api/setrecord", "middle", "20");
  Record("/api/setrecord", "tie", "20");
  const std::pair<const char*, int32_t> ranks[] = {
      {"high", 1}, {"middle", 2}, {"tie", 2}, {"low", 4}};
  for (const auto& [device, rank] : ranks) {
    EXPECT_EQ(Record("/api/getrecord", device).rank, rank) << device;
  }
  const RecordResponse unknown = Record("/api/getrecord", "nobody");
  EXPECT_EQ(unknown.user.Id, 0);
  EXPECT_EQ(unknown.user.Record, std::nullopt);
  EXPECT_EQ(unknown.rank, 5);
  // Asking created nothing.
  EXPECT_EQ(Record("/api/getrecord", "nobody").rank, 5);
}

TEST_F(RecordServerTest, StoresDeviceIdsAsGivenAndKeepsThemAcrossRestarts) {
  const std::string device = "x'); DROP TABLE users; -- \xD8\xB3";
  Record("/api/setrecord", device, "7");
  server_.reset();
  server_ = std::make_unique<RecordServer>(Options());
  const RecordResponse read = Record("/api/getrecord", device);
  EXPECT_EQ(read.user.DeviceId, device);
  EXPECT_EQ(read.user.Record, 7);
}

TEST_F(RecordServerTest, AnswersTheConnectionTest) {
  const auto result = Post("/api/user/test-connection", "{}");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(json::parse(result->body)["message"], "connected");
}

TEST_F(RecordServerTest, RefusesBadRequestsWithAMessageAndChangesNothing) {
  Record("/api/setrecord", "kept", "50");
  const std::string tooLarge = json{
      {"par1", "kept"},
      {"par2", "99"},
      {"par3", std::string(RecordServer::kMaxBodyBytes,
                           'x')}}.dump();
  const std::pair<const char*, std::string> bodies[] = {
      {"/api/setrecord", "not json"},
      {"/api/setrecord", "[1,2]"},
      {"/api/setrecord", R"({"par2":"99"})"},
      {"/api/setrecord", R"({"par1":"","par2":"99"})"},
      {"/api/setrecord", R"({"par1":7,"par2":"99"})"},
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
    EXPECT_GE(result->status, 400);
    EXPECT_LT(result->status, 500);
    const json answer = json::parse(result->body);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_TRUE(answer["data"].is_null());
  }
  EXPECT_EQ(Record("/api/getrecord", "kept").user.Record, 50);
  EXPECT_EQ(Record("/api/getrecord", "kept").rank, 1);
}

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
