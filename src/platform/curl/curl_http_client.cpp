/*
 * Sends HTTP POST requests through libcurl on one worker thread and hands the outcomes to whoever
 * calls Poll. Post queues a CurlTransfer in the shared CurlExchange and wakes the worker, which
 * starts it, drives it and publishes its result; Poll then finishes it on the calling thread. The
 * exchange's mutex guards the lists that pass between the two sides. Destroying the client stops
 * the worker and drops the transfers still running, without an outcome.
 */
#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/curl/record_server_url.h"

namespace sky {
namespace {

class CurlTransfer;
using TransferList = std::vector<std::shared_ptr<CurlTransfer>>;

CURLM* CreateMulti() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw std::runtime_error("cannot initialise libcurl");
  }
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) {
    // The throw leaves CurlExchange unconstructed, so its destructor will not undo the global
    // initialisation.
    curl_global_cleanup();
    throw std::runtime_error("cannot create a curl multi handle");
  }
  return multi;
}

}  // namespace

// The state that client and worker share. Both own it, while transfers hold it weakly, so
// cancelling a request that outlives the client does nothing.
class CurlExchange {
 public:
  explicit CurlExchange(std::optional<std::string> caFile)
      : multi(CreateMulti()), extraCaFile(std::move(caFile)) {}
  ~CurlExchange() {
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
  CurlExchange(const CurlExchange&) = delete;
  CurlExchange& operator=(const CurlExchange&) = delete;

  // Used by the worker only, except for waking it.
  CURLM* const multi;
  // curl is given a pointer to this text, so it must stay unchanged while transfers run.
  const std::optional<std::string> extraCaFile;
  // Raised by Post, lowered by the worker as it publishes or drops a transfer.
  std::atomic<int> inFlight{0};

  std::mutex mutex;
  // Guarded by the mutex. Once `stopping` is set nothing more is queued or woken.
  bool stopping = false;
  // Filled by Post, emptied by the worker in TakeQueued.
  TransferList incoming;
  // Filled by Cancel; it may name transfers that have already finished, or the same one twice.
  TransferList cancelled;
  // Filled by Publish on the worker, emptied by Poll.
  TransferList finished;

  // Caller holds the mutex and has checked `stopping`.
  void Wake() { curl_multi_wakeup(multi); }
};

namespace {

// One request. The immutable part is set on the main thread before the worker sees it;
// the curl part belongs to the worker until the outcome is published.
class CurlTransfer final : public HttpTransfer, public std::enable_shared_from_this<CurlTransfer> {
 public:
  CurlTransfer(std::weak_ptr<CurlExchange> owner, std::string target, std::string payload,
               const std::vector<HttpHeader>& headers)
      : exchange(std::move(owner)), url(std::move(target)), body(std::move(payload)) {
    for (const HttpHeader& header : headers) {
      headerLines.push_back(header.name + ": " + header.value);
    }
    // curl would otherwise wait for a "100 Continue" before sending a large body.
    headerLines.emplace_back("Expect:");
  }
  ~CurlTransfer() override { curl_slist_free_all(headerList); }
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Only asks: the worker stops the transfer at its next TakeQueued, and a result published before
  // that stays in `finished`.
  void Cancel() override {
    const std::shared_ptr<CurlExchange> shared = exchange.lock();
    if (!shared) return;
    const std::lock_guard lock(shared->mutex);
    if (shared->stopping) return;
    shared->cancelled.push_back(shared_from_this());
    shared->Wake();
  }

  const std::weak_ptr<CurlExchange> exchange;
  const std::string url;
  const std::string body;
  std::vector<std::string> headerLines;

  // Worker only, until published.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string received;
  // Lets Outcome name the size limit instead of reporting curl's general write error.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  HttpOutcome result;
};

// curl calls this for each piece of the body. The size is tested before appending, so a body of
// exactly kMaxResponseBytes still fits; one byte more aborts the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<CurlTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer->received.size() + bytes > CurlHttpClient::kMaxResponseBytes) {
    transfer->tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  transfer->received.append(data, bytes);
  return bytes;
}

// Adds the extra CA file to the store curl has already filled with the system's CAs.
CURLcode AddExtraCa(CURL*, void* sslContext, void* caFile) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (X509_STORE_load_file(store, static_cast<const char*>(caFile)) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

HttpOutcome NetworkError(std::string why) {
  return {.networkError = true, .status = 0, .body = {}, .error = std::move(why)};
}

// Owns the curl side of every started transfer. active_ shares ownership, because curl holds raw
// pointers into a transfer until Release.
class CurlWorker {
 public:
  explicit CurlWorker(std::shared_ptr<CurlExchange> exchange) : exchange_(std::move(exchange)) {}

  void Run() {
    // A batch thread never preempts the one that wakes it: queueing a request must not hand
    // the game's core to the milliseconds of TLS set-up that follow.
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    // A wake that comes between TakeQueued and the poll is not lost: curl then makes the next poll
    // return at once.
    while (TakeQueued()) {
      int running = 0;
      curl_multi_perform(exchange_->multi, &running);
      CollectFinished();
      // Sleeps until a socket is ready or the main thread queues something.
      curl_multi_poll(exchange_->multi, nullptr, 0, 1000, nullptr);
    }
    // The easy handles must leave the multi handle before CurlExchange cleans it up.
    for (const auto& [easy, transfer] : active_) Release(*transfer);
  }

 private:
  // Starts new transfers and stops cancelled ones; false once the client is going away.
  bool TakeQueued() {
    TransferList incoming;
    TransferList cancelled;
    {
      // The lists are swapped out under the lock and worked through after it, so Post and Cancel
      // do not wait for curl's set-up.
      const std::lock_guard lock(exchange_->mutex);
      if (exchange_->stopping) return false;
      incoming.swap(exchange_->incoming);
      cancelled.swap(exchange_->cancelled);
    }
    // Starting comes before cancelling, so a request posted and cancelled within one round already
    // has its handle and is stopped at once.
    for (const auto& transfer : incoming) Start(*transfer);
    for (const auto& transfer : cancelled) {
      // A transfer cancelled twice also ends here the second time, so inFlight drops only once for
      // it.
      if (transfer->easy == nullptr) continue;  // already finished
      active_.erase(transfer->easy);
      Release(*transfer);
      --exchange_->inFlight;
    }
    return true;
  }

  // A failed set-up step publishes an error outcome, which lowers inFlight and still gives the
  // request an answer.
  void Start(CurlTransfer& transfer) {
    for (const std::string& line : transfer.headerLines) {
      // On failure the old list stays intact and with the transfer, whose destructor frees it.
      curl_slist* extended = curl_slist_append(transfer.headerList, line.c_str());
      if (extended == nullptr) return Publish(transfer, NetworkError("out of memory"));
      transfer.headerList = extended;
    }
    transfer.easy = curl_easy_init();
    if (transfer.easy == nullptr) {
      return Publish(transfer, NetworkError("cannot create a curl handle"));
    }
    const CURLcode setup = Configure(transfer);
    if (setup != CURLE_OK) {
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
      return Publish(transfer, NetworkError(curl_easy_strerror(setup)));
    }
    curl_multi_add_handle(exchange_->multi, transfer.easy);
    active_.emplace(transfer.easy, transfer.shared_from_this());
  }

  // Returns the first failure and skips the options after it. curl copies the URL but keeps
  // pointers to the body, header list, error buffer and CA path, so these must last as long as the
  // handle.
  CURLcode Configure(CurlTransfer& transfer) const {
    CURLcode code = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
      if (code == CURLE_OK) code = curl_easy_setopt(transfer.easy, option, value);
    };
    set(CURLOPT_URL, transfer.url.c_str());
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, transfer.body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
    set(CURLOPT_HTTPHEADER, transfer.headerList);
    set(CURLOPT_WRITEFUNCTION, &CollectBody);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_ERRORBUFFER, transfer.errorText);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A proxy from the environment would carry a request for this machine elsewhere.
    if (IsLoopbackUrl(transfer.url)) set(CURLOPT_NOPROXY, "*");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (exchange_->extraCaFile) {
      set(CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa);
      set(CURLOPT_SSL_CTX_DATA, exchange_->extraCaFile->c_str());
    }
    return code;
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(exchange_->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = active_.find(message->easy_handle);
      // This copy keeps the transfer alive once active_ lets go of it.
      const std::shared_ptr<CurlTransfer> transfer = found->second;
      active_.erase(found);
      // Must come before Release: the message and the handle's response code are gone after that.
      HttpOutcome outcome = Outcome(*transfer, message->data.result);
      Release(*transfer);
      Publish(*transfer, std::move(outcome));
    }
  }

  static HttpOutcome Outcome(CurlTransfer& transfer, CURLcode code) {
    // Tested first, because the refused write also makes `code` an error.
    if (transfer.tooLarge) {
      return NetworkError("response body over " +
                          std::to_string(CurlHttpClient::kMaxResponseBytes) + " bytes");
    }
    if (code != CURLE_OK) {
      // curl does not fill the error buffer for every failure, hence the general text as a
      // fallback.
      return NetworkError(transfer.errorText[0] != '\0' ? transfer.errorText
                                                        : curl_easy_strerror(code));
    }
    // An HTTP error status such as 404 is still an answer, not a network error.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    return {
        .networkError = false, .status = status, .body = std::move(transfer.received), .error = {}};
  }

  void Release(CurlTransfer& transfer) const {
    curl_multi_remove_handle(exchange_->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  // The result is stored before the push, and the mutex makes it visible to Poll. Once the lock is
  // released, the worker must leave the result alone, as Poll may be moving it out.
  void Publish(CurlTransfer& transfer, HttpOutcome outcome) {
    transfer.result = std::move(outcome);
    const std::lock_guard lock(exchange_->mutex);
    exchange_->finished.push_back(transfer.shared_from_this());
    --exchange_->inFlight;
  }

  const std::shared_ptr<CurlExchange> exchange_;
  std::unordered_map<CURL*, std::shared_ptr<CurlTransfer>> active_;
};

}  // namespace

// The thread starts here with its own share of exchange_, which must therefore be initialised
// first.
CurlHttpClient::CurlHttpClient(std::optional<std::string> extraCaFile)
    : exchange_(std::make_shared<CurlExchange>(std::move(extraCaFile))),
      worker_([worker = CurlWorker(exchange_)]() mutable { worker.Run(); }) {}

// The wake cuts the worker's poll short, so that it sees `stopping` and leaves its loop; the join
// waits for its last releases.
CurlHttpClient::~CurlHttpClient() {
  {
    const std::lock_guard lock(exchange_->mutex);
    exchange_->stopping = true;
    exchange_->Wake();
  }
  worker_.join();
}

std::unique_ptr<HttpRequest> CurlHttpClient::Post(const std::string& url, std::string body,
                                                  const std::vector<HttpHeader>& headers) {
  auto transfer = std::make_shared<CurlTransfer>(exchange_, url, std::move(body), headers);
  // Raised before queueing, or the worker could lower the count first and take it below 0.
  ++exchange_->inFlight;
  {
    const std::lock_guard lock(exchange_->mutex);
    exchange_->incoming.push_back(transfer);
    exchange_->Wake();
  }
  return std::make_unique<HttpRequest>(std::move(transfer));
}

int CurlHttpClient::TransfersInFlight() const { return exchange_->inFlight; }

void CurlHttpClient::Poll() {
  TransferList finished;
  {
    const std::lock_guard lock(exchange_->mutex);
    finished.swap(exchange_->finished);
  }
  // Runs without the mutex, so that code called from Finish may use Post or Cancel, which lock it.
  for (const auto& transfer : finished) transfer->Finish(std::move(transfer->result));
}

}  // namespace sky
