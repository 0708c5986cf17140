/*
 * Posts requests with the browser's fetch() and reports how they ended from Poll(). Post starts a
 * fetch under a number and files a Transfer under the same number; when the fetch settles,
 * JavaScript queues a result, which Poll turns into an HttpOutcome for that Transfer. Cancelling
 * removes the number on both sides, so a result that still arrives finds no taker.
 */
#include "platform/web/fetch_http_client.h"

#include <emscripten.h>

#include <cstdlib>

namespace sky {
namespace {

// clang-format off
EM_JS(int, js_fetch_start, (const char* url, const char* body, int body_size, const char* headers,
                            int limit), {
  const state = Module.skyFetch || (Module.skyFetch = {next: 1, live: new Map(), done: []});
  const id = state.next++;
  const controller = new AbortController();
  state.live.set(id, controller);
  const lines = UTF8ToString(headers).split(String.fromCharCode(10));
  const names = new Headers();
  for (let i = 0; i + 1 < lines.length; i += 2) names.append(lines[i], lines[i + 1]);
  const finish = (result) => {
    if (!state.live.delete(id)) return;  // cancelled
    result.id = id;
    state.done.push(result);
  };
  fetch(UTF8ToString(url), {method: "POST", headers: names, signal: controller.signal,
                            body: HEAPU8.slice(body, body + body_size)})
    .then(async (response) => {
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length > limit) {
        finish({status: 0, error: "the answer is over " + limit + " bytes"});
      } else {
        // An error status such as 404 comes this way too, since fetch() rejects only when no
        // answer arrives; Poll then passes on status and body, not a network error.
        finish({status: response.status, body: bytes});
      }
    })
    .catch((e) => finish({status: 0, error: String(e)}));
  return id;
});

EM_JS(void, js_fetch_cancel, (int id), {
  const controller = Module.skyFetch && Module.skyFetch.live.get(id);
  if (!controller) return;
  Module.skyFetch.live.delete(id);
  controller.abort();
});

// The next finished transfer: its id (0 when none), and in `out` its status, its body and its
// error text (malloc'ed, for the caller to free) and the body's size.
EM_JS(int, js_fetch_next_done, (int32_t* out), {
  const result = Module.skyFetch && Module.skyFetch.done.shift();
  if (!result) return 0;
  const body = result.body || new Uint8Array(0);
  const data = _malloc(body.length + 1);
  HEAPU8.set(body, data);
  HEAP32[out >> 2] = result.status;
  HEAP32[(out >> 2) + 1] = data;
  HEAP32[(out >> 2) + 2] = body.length;
  HEAP32[(out >> 2) + 3] = result.error ? allocateUTF8(result.error) : 0;
  return result.id;
});
// clang-format on

std::string HeaderLines(const std::vector<HttpHeader>& headers) {
  std::string lines;
  // Names and values alternate line by line and js_fetch_start pairs them up again, so neither may
  // contain a line break.
  for (const HttpHeader& header : headers) lines += header.name + "\n" + header.value + "\n";
  return lines;
}

}  // namespace

class FetchHttpClient::Transfer final : public HttpTransfer {
 public:
  Transfer(FetchHttpClient* client, int id) : client_(client), id_(id) {}
  void Cancel() override {
    js_fetch_cancel(id_);
    if (client_) client_->Forget(id_);
  }
  // Cuts the way back to the client, so that a later Cancel neither touches a destroyed client nor
  // erases from its map.
  void Detach() { client_ = nullptr; }

 private:
  FetchHttpClient* client_;
  int id_;
};

FetchHttpClient::~FetchHttpClient() {
  for (auto& [id, transfer] : in_flight_) {
    js_fetch_cancel(id);
    transfer->Detach();
  }
}

std::unique_ptr<HttpRequest> FetchHttpClient::Post(const std::string& url, std::string body,
                                                   const std::vector<HttpHeader>& headers) {
  // JavaScript copies the body's bytes before this returns, so the body need not outlive the call.
  const int id = js_fetch_start(url.c_str(), body.data(), static_cast<int>(body.size()),
                                HeaderLines(headers).c_str(), static_cast<int>(kMaxResponseBytes));
  auto transfer = std::make_shared<Transfer>(this, id);
  in_flight_.emplace(id, transfer);
  return std::make_unique<HttpRequest>(transfer);
}

void FetchHttpClient::Poll() {
  int32_t out[4] = {};
  // Ids start at 1, so 0 can stand for an empty queue.
  while (const int id = js_fetch_next_done(out)) {
    char* data = reinterpret_cast<char*>(static_cast<uintptr_t>(out[1]));
    char* error = reinterpret_cast<char*>(static_cast<uintptr_t>(out[3]));
    HttpOutcome outcome;
    outcome.status = out[0];
    outcome.networkError = outcome.status == 0;
    if (outcome.networkError) {
      outcome.error = error ? error : "the request failed";
    } else {
      outcome.body.assign(data, static_cast<size_t>(out[2]));
    }
    std::free(data);
    std::free(error);
    const auto found = in_flight_.find(id);
    // Cancelled after its result was queued: the result still comes out here and is dropped, its
    // buffers already freed.
    if (found == in_flight_.end()) continue;
    // Detached before Finish, so that a Cancel made from inside Finish cannot erase the entry that
    // is still in use here.
    found->second->Detach();
    found->second->Finish(std::move(outcome));
    in_flight_.erase(found);
  }
}

}  // namespace sky
