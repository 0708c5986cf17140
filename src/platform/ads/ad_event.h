#pragma once
// The events of an ad. Handlers take the sender and the event's arguments, as ad SDKs hand
// them; the network raises every event on the main thread at its frame stage, never from
// inside a call into the ad.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

class Ad;

struct AdEventArgs {};

struct AdFailedToLoadEventArgs {
  std::string message;
};

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Ad& sender, const Args& args)>;

  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }

  // Calls the handlers in the order they subscribed. They run from a copy of the list,
  // because a handler may free the ad, and this event with it.
  void Raise(const Ad& sender, const Args& args) const {
    const std::vector<Handler> handlers = handlers_;
    for (const Handler& handler : handlers) handler(sender, args);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace sky
