#pragma once
// libcurl behind the platform's HTTP client. Transfers run on one worker thread of the
// platform with curl's multi interface: a TLS handshake and loading the trusted
// certificates take milliseconds, far more than a frame can spare. The main thread only
// queues requests and, at Poll(), collects what the worker finished.
//
// TLS peers and host names are always verified. An extra CA file adds to the system's
// trusted certificates (for a self-hosted record server, or tests with their own CA).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/http_client.h"

namespace sky {

// What the main thread and the worker share: the queues between them.
class CurlExchange;

class CurlHttpClient final : public HttpClient {
 public:
  // A response body beyond this ends the transfer as a network error, so a server cannot
  // make the game hold an unbounded answer.
  static constexpr size_t kMaxResponseBytes = size_t{1} << 20;

  explicit CurlHttpClient(std::optional<std::string> extraCaFile = std::nullopt);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::vector<HttpHeader>& headers) override;
  void Poll() override;

  // Transfers posted that the worker has neither finished nor stopped after a cancel: what
  // this client still holds of the network. Any thread.
  int TransfersInFlight() const;

 private:
  std::shared_ptr<CurlExchange> exchange_;
  std::thread worker_;
};

}  // namespace sky
