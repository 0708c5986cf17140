/*
 * Gives each post a transfer that does no work and fails it at the next Poll(), after Post() has
 * returned.
 */
#include "platform/no_server_http_client.h"

namespace sky {
namespace {

// Nothing runs anywhere, so there is nothing to stop.
class IdleTransfer final : public HttpTransfer {
 public:
  void Cancel() override {}
};

}  // namespace

std::unique_ptr<HttpRequest> NoServerHttpClient::Post(const std::string&, std::string,
                                                      const std::vector<HttpHeader>&) {
  auto transfer = std::make_shared<IdleTransfer>();
  // This shared reference keeps the transfer alive until Poll(), even if the caller drops its
  // request.
  pending_.push_back(transfer);
  return std::make_unique<HttpRequest>(std::move(transfer));
}

void NoServerHttpClient::Poll() {
  for (const auto& transfer : pending_) {
    transfer->Finish(
        {.networkError = true, .status = 0, .body = {}, .error = "no server configured"});
  }
  pending_.clear();
}

}  // namespace sky
