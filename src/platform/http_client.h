#pragma once
// The platform's HTTP client. Transfers run inside the platform and never block a frame;
// the engine calls Poll() once per frame on the main thread, and only there do finished
// transfers become visible to their requests. A request handle owns its transfer:
// destroying it before it is done cancels the transfer and frees it, and nothing about it
// is reported afterwards.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct HttpHeader {
  std::string name;
  std::string value;
};

// How a transfer ended.
struct HttpOutcome {
  // No complete HTTP answer: refused, unreachable, TLS not verified, cut off, a body over the
  // client's limit, or no server configured.
  bool networkError = false;
  // The HTTP status of the answer; 0 after a network error.
  long status = 0;
  std::string body;
  // Why the network error happened, for the log.
  std::string error;
};

// The backend's side of one request, shared with the handle so that either may go first.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;

  // Main thread, from the backend's Poll().
  void Finish(HttpOutcome outcome) { outcome_ = std::move(outcome); }
  const std::optional<HttpOutcome>& Outcome() const { return outcome_; }

  // Main thread, when the handle goes away before the transfer finished.
  virtual void Cancel() = 0;

 private:
  std::optional<HttpOutcome> outcome_;
};

class HttpRequest {
 public:
  explicit HttpRequest(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
  ~HttpRequest() {
    if (!IsDone()) transfer_->Cancel();
  }
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsDone() const { return transfer_->Outcome().has_value(); }
  bool IsNetworkError() const { return IsDone() && Outcome().networkError; }
  // The server answered with a status of 400 or above.
  bool IsHttpError() const {
    return IsDone() && !Outcome().networkError && Outcome().status >= 400;
  }
  long StatusCode() const { return IsDone() ? Outcome().status : 0; }
  // The response body as it came; empty until done and after a network error.
  const std::string& ResponseText() const { return IsDone() ? Outcome().body : kEmpty; }
  const std::string& ErrorMessage() const { return IsDone() ? Outcome().error : kEmpty; }

 private:
  static inline const std::string kEmpty;
  const HttpOutcome& Outcome() const { return *transfer_->Outcome(); }

  std::shared_ptr<HttpTransfer> transfer_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a POST of `body`, sent byte for byte, with the given headers; the response is
  // collected in memory.
  virtual std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                            const std::vector<HttpHeader>& headers) = 0;

  // Main thread, once per frame: hands finished transfers to their requests.
  virtual void Poll() = 0;
};

}  // namespace sky
