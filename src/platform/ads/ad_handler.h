#pragma once
// Binds a component's member function to an ad event. The call runs inside the world's
// guard, so a failing handler is logged like any other component call, and it does nothing
// once the component is destroyed.

#include <string_view>

#include "platform/ads/ad_event.h"
#include "platform/handle.h"
#include "platform/world.h"

namespace sky {

// `call` names the handler in failure lines; it must outlive the subscription (a literal).
template <class C, class Args>
typename AdEvent<Args>::Handler AdHandler(C& component, std::string_view call,
                                          void (C::*member)(const Ad&, const Args&)) {
  return [target = Weak<C>(&component), call, member](const Ad& sender, const Args& args) {
    C* c = target.Get();
    if (!c) return;
    c->GetWorld().Guard(*c, call, [&] { (c->*member)(sender, args); });
  };
}

}  // namespace sky
