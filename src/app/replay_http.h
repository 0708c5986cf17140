#pragma once
// The record server's answers in a replay. While recording, each outcome the real client
// hands in is kept with its frame, by the request's number in the session; a replay hands
// the same outcome to the same request at the same frame, with no network at all.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_format.h"
#include "platform/http_client.h"

namespace sky {

class RecordingHttpClient final : public HttpClient {
 public:
  RecordingHttpClient(std::unique_ptr<HttpClient> inner, std::function<void(HttpAnswer)> keep);

  std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::vector<HttpHeader>& headers) override;
  void Poll() override;

 private:
  class Transfer;

  std::unique_ptr<HttpClient> inner_;
  std::function<void(HttpAnswer)> keep_;
  std::vector<std::shared_ptr<Transfer>> pending_;
  uint64_t posted_ = 0;
};

class ReplayHttpClient final : public HttpClient {
 public:
  std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::vector<HttpHeader>& headers) override;
  // Hands the answer in at the next Poll().
  void Queue(HttpAnswer answer) { queued_.push_back(std::move(answer)); }
  void Poll() override;
  // The first answer the game had no request for; empty while they agree.
  const std::string& Disagreement() const { return disagreement_; }

 private:
  class Transfer;

  std::map<uint64_t, std::shared_ptr<Transfer>> waiting_;
  std::vector<HttpAnswer> queued_;
  std::string disagreement_;
  uint64_t posted_ = 0;
};

}  // namespace sky
