#pragma once
// The client used when no record server is configured: every post fails as a network
// error at the next Poll(), like an unreachable server, so callers need no special case.

#include <memory>
#include <vector>

#include "platform/http_client.h"

namespace sky {

class NoServerHttpClient final : public HttpClient {
 public:
  std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::vector<HttpHeader>& headers) override;
  void Poll() override;

 private:
  std::vector<std::shared_ptr<HttpTransfer>> pending_;
};

}  // namespace sky
