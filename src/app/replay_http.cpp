/*
 * Keeps the answers to the game's HTTP requests while a session is recorded, and hands them back
 * in a replay without using the network. Both clients number requests in the order of the Post
 * calls, and that number alone ties an answer to its request, so a replayed game has to post in
 * the same order. Outcomes are delivered during Poll.
 */
#include "app/replay_http.h"

#include <algorithm>
#include <utility>

namespace sky {

// Holds the real request; the game's handle cancels it by going early.
class RecordingHttpClient::Transfer final : public HttpTransfer {
 public:
  Transfer(uint64_t number, std::unique_ptr<HttpRequest> inner)
      : number_(number), inner_(std::move(inner)) {}
  void Cancel() override { inner_.reset(); }

  bool Cancelled() const { return !inner_; }
  // True once it finished, with the outcome kept.
  bool TryFinish(const std::function<void(HttpAnswer)>& keep) {
    if (!inner_->IsDone()) return false;
    HttpOutcome outcome{.networkError = inner_->IsNetworkError(),
                        .status = inner_->StatusCode(),
                        .body = inner_->ResponseText(),
                        .error = inner_->ErrorMessage()};
    // The answer gets its own copy of the outcome and is kept first, because Finish takes the
    // outcome by move.
    keep(HttpAnswer{number_, outcome});
    Finish(std::move(outcome));
    return true;
  }

 private:
  uint64_t number_;
  std::unique_ptr<HttpRequest> inner_;
};

RecordingHttpClient::RecordingHttpClient(std::unique_ptr<HttpClient> inner,
                                         std::function<void(HttpAnswer)> keep)
    : inner_(std::move(inner)), keep_(std::move(keep)) {}

std::unique_ptr<HttpRequest> RecordingHttpClient::Post(const std::string& url, std::string body,
                                                       const std::vector<HttpHeader>& headers) {
  // The game's handle and pending_ share the transfer, so Poll can still look at it after the
  // handle has gone.
  auto transfer =
      std::make_shared<Transfer>(posted_++, inner_->Post(url, std::move(body), headers));
  pending_.push_back(transfer);
  return std::make_unique<HttpRequest>(std::move(transfer));
}

void RecordingHttpClient::Poll() {
  inner_->Poll();
  std::erase_if(pending_, [this](const std::shared_ptr<Transfer>& transfer) {
    // Cancelled() has to be asked first, since TryFinish uses the request that Cancel() has reset.
    // A cancelled request leaves no answer in the recording.
    return transfer->Cancelled() || transfer->TryFinish(keep_);
  });
}

class ReplayHttpClient::Transfer final : public HttpTransfer {
 public:
  explicit Transfer(std::map<uint64_t, std::shared_ptr<Transfer>>& waiting, uint64_t number)
      : waiting_(waiting), number_(number) {}
  // The map is held by reference, so it has to outlive each request that may still be cancelled.
  void Cancel() override { waiting_.erase(number_); }

 private:
  std::map<uint64_t, std::shared_ptr<Transfer>>& waiting_;
  uint64_t number_;
};

std::unique_ptr<HttpRequest> ReplayHttpClient::Post(const std::string&, std::string,
                                                    const std::vector<HttpHeader>&) {
  const uint64_t number = posted_++;
  auto transfer = std::make_shared<Transfer>(waiting_, number);
  waiting_[number] = transfer;
  return std::make_unique<HttpRequest>(std::move(transfer));
}

void ReplayHttpClient::Poll() {
  for (HttpAnswer& answer : queued_) {
    const auto waiting = waiting_.find(answer.request);
    if (waiting == waiting_.end()) {
      // The first mismatch is the one reported; the answers after it are still delivered.
      if (disagreement_.empty()) {
        disagreement_ = "an answer to request " + std::to_string(answer.request) +
                        ", which the game has not made or no longer waits for";
      }
      continue;
    }
    // This copy keeps the transfer alive once its map entry is gone. With the entry erased, a
    // second answer to the same request counts as a disagreement.
    const std::shared_ptr<Transfer> transfer = waiting->second;
    waiting_.erase(waiting);
    transfer->Finish(std::move(answer.outcome));
  }
  queued_.clear();
}

}  // namespace sky
