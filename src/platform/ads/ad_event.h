#pragma once
// The events of an ad. Handlers take the sender and the event's arguments, as ad SDKs hand
// them; the network raises every event on the main thread at its frame stage, never from
// inside a call into the ad.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/inline_function.h"

namespace sky {

class Ad;

struct AdEventArgs {};

struct AdFailedToLoadEventArgs {
  std::string message;
};

template <class Args>
class AdEvent {
 public:
  // A handler's captures: ad_handler.h binds a checked reference to a component, the name
  // of the call and a member function.
  static constexpr std::size_t kHandlerBytes = 64;
  // The game subscribes one handler to each event.
  static constexpr std::size_t kMaxHandlers = 4;
  using Handler = InlineFunction<void(const Ad& sender, const Args& args), kHandlerBytes>;

  // Raising and subscribing take no heap memory: the handlers are kept in place.
  void Subscribe(Handler handler) {
    if (count_ == kMaxHandlers)
      throw std::length_error("an ad event has no room for another handler");
    handlers_[count_++] = std::move(handler);
  }

  // Calls the handlers in the order they subscribed. They run from a copy of the list,
  // because a handler may free the ad, and this event with it.
  void Raise(const Ad& sender, const Args& args) const {
    const std::array<Handler, kMaxHandlers> handlers = handlers_;
    const std::size_t count = count_;
    for (std::size_t i = 0; i < count; ++i) handlers[i](sender, args);
  }

 private:
  std::array<Handler, kMaxHandlers> handlers_{};
  std::size_t count_ = 0;
};

}  // namespace sky
