#pragma once
// The record service's HTTP client in the browser, over fetch(). Transfers run in the browser;
// finished ones wait on the JavaScript side until Poll(), once a frame on the main thread,
// hands them to their requests. A request destroyed before it is done aborts its fetch, and
// nothing about it is reported afterwards.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace sky {

class FetchHttpClient final : public HttpClient {
 public:
  // Bodies over this size end as a network error, as on the desktop.
  static constexpr size_t kMaxResponseBytes = size_t{1} << 20;

  FetchHttpClient() = default;
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::vector<HttpHeader>& headers) override;
  void Poll() override;

 private:
  class Transfer;
  void Forget(int id) { in_flight_.erase(id); }

  std::map<int, std::shared_ptr<Transfer>> in_flight_;
};

}  // namespace sky
