// The record server serving a static site beside the API, from the same origin.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "helpers/file_bytes.h"
#include "helpers/raw_connection.h"
#include "helpers/temp_dir.h"
#include "record_server/record_server.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WebSiteTest : public ::testing::Test {
 protected:
  WebSiteTest() {
    const fs::path site = folder_.path() / "site";
    fs::create_directories(site / "sub");
    test::WriteFileBytes(site / "index.html", "<!doctype html><title>Sky Lanes</title>");
    test::WriteFileBytes(site / "game.js", std::string(4000, 'j'));
    test::WriteFileBytes(site / "game.wasm", std::string("\0asm", 4) + std::string(100, '\0'));
    test::WriteFileBytes(site / "sub" / "index.html", "sub");
    test::WriteFileBytes(folder_.path() / "secret.txt", "secret");
    fs::create_symlink(folder_.path() / "secret.txt", site / "link-out");
    RecordServerOptions options;
    options.database = (folder_.path() / "records.db").string();
    options.webRoot = site;
    options.allowedOrigins = {"https://play.example", "https://other.example"};
    server_ = std::make_unique<RecordServer>(options);
  }

  httplib::Client Client() const { return httplib::Client("127.0.0.1", server_->Port()); }

  // The status line's code of a GET of exactly `target`, as no client library would send it.
  int RawStatus(const std::string& target) const {
    test::RawConnection connection(server_->Port());
    connection.Send("GET " + target + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    bool closed = false;
    const std::string answer = connection.ReadUntilClosed(2s, closed);
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
  }

  test::TempDir folder_;
  std::unique_ptr<RecordServer> server_;
};

TEST_F(WebSiteTest, ServesFilesWithTheirTypeAndRevalidationHeaders) {
  const struct {
    const char* path;
    const char* type;
  } files[] = {{"/", "text/html; charset=utf-8"},
               {"/index.html", "text/html; charset=utf-8"},
               {"/sub/", "text/html; charset=utf-8"},
               {"/game.wasm", "application/wasm"},
               {"/game.js", "text/javascript; charset=utf-8"}};
  auto client = Client();
  for (const auto& file : files) {
    SCOPED_TRACE(file.path);
    const auto answer = client.Get(file.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), file.type);
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache");
    const std::string etag = answer->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    const auto again = client.Get(file.path, {{"If-None-Match", etag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    const auto head = client.Head(file.path);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
  }
  EXPECT_EQ(client.Get("/sub/")->body, "sub");
}

TEST_F(WebSiteTest, GzipsForClientsThatAcceptIt) {
  auto gzipClient = Client();
  // The client inflates the answer itself.
  const auto gzipped = gzipClient.Get("/game.js", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(gzipped);
  EXPECT_EQ(gzipped->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gzipped->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(gzipped->body, std::string(4000, 'j'));
  auto plainClient = Client();
  plainClient.set_decompress(false);
  const auto plain = plainClient.Get("/game.js");
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  EXPECT_EQ(plain->body, std::string(4000, 'j'));
}

TEST_F(WebSiteTest, NothingOutsideTheFolderIsServed) {
  for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt",
                             "/sub%2f..%2f..%2fsecret.txt", "/link-out", "/missing.html",
                             "/index.html%00.js", "/%zz", "/sub"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(RawStatus(target), 404);
  }
  EXPECT_EQ(RawStatus("/index.html"), 200);
}

TEST_F(WebSiteTest, KeepsTheApiBesideTheSiteAndAnswersCorsForListedOrigins) {
  auto client = Client();
  EXPECT_EQ(client.Post("/index.html", "{}", "application/json")->status, 405);
  const std::string body = R"({"par1":"web","par2":"3"})";
  const auto listed =
      client.Post("/api/setrecord", {{"Origin", "https://play.example"}}, body, "application/json");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->status, 200);
  EXPECT_EQ(listed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  EXPECT_EQ(listed->get_header_value("Vary"), "Origin");
  const auto unlisted =
      client.Post("/api/getrecord", {{"Origin", "https://evil.example"}}, body, "application/json");
  EXPECT_EQ(unlisted->status, 200);
  EXPECT_FALSE(unlisted->has_header("Access-Control-Allow-Origin"));
  const auto preflight = client.Options(
      "/api/setrecord",
      {{"Origin", "https://other.example"}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://other.example");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "POST");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
}

}  // namespace
}  // namespace sky
