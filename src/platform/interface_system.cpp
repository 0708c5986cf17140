/*
 * Finds the topmost element under the pointer and turns pointer state into enter, exit, up and
 * click calls. Step drives this: FindChain stores the hit element and its ancestors in chain_, and
 * the later stages read that chain, so it has to run first. Between steps hovered_ and pressed_
 * hold weak references, which read as null once their target is destroyed. Button lookups for
 * other callers use the same traversal.
 */
#include "platform/interface_system.h"

#include <algorithm>

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/pointer_events.h"
#include "platform/ui_rect.h"

namespace sky {
namespace {

// Calls f(node, rectangle, canvas) for every active node under a canvas's node, in
// drawing order; the rectangle is in the canvas's units.
template <class F>
void VisitTree(Node& node, const Rect& parent, const Canvas& canvas, F& f) {
  // An inactive node hides its whole subtree.
  if (!node.ActiveInHierarchy()) return;
  const Rect rect = LayoutRect(node, parent);
  f(node, rect, canvas);
  for (int i = 0; i < node.ChildCount(); ++i) VisitTree(node.Child(i), rect, canvas, f);
}

// A graphic that lets the pointer through does not decide for its node: any_of goes on, so an
// enabled Button beside it still catches.
bool CatchesPointer(const Node& node) {
  if (!node.GetComponent<UiRect>()) return false;
  return std::any_of(node.Components().begin(), node.Components().end(), [](const auto& c) {
    if (!c->IsEnabled()) return false;
    if (const auto* graphic = ComponentCast<Graphic>(c.get())) return graphic->raycast_target;
    return ComponentCast<Button>(c.get()) || ComponentCast<PointerEvents>(c.get());
  });
}

// The nearest active, enabled T in the chain that `accept` takes.
template <class T, class Accept>
T* Nearest(const std::vector<Node*>& chain, Accept accept) {
  // The chain runs from the hit element up to its root. A disabled or unaccepted T does not end
  // the search; an ancestor may still serve.
  for (Node* node : chain) {
    T* t = node->GetComponent<T>();
    if (t && t->IsActiveAndEnabled() && accept(*t)) return t;
  }
  return nullptr;
}

Button* NearestButton(const std::vector<Node*>& chain) {
  return Nearest<Button>(chain, [](const Button&) { return true; });
}

using Handler = std::function<void()> PointerEvents::*;

void Notify(World& world, Node& node, Handler handler, std::string_view call) {
  auto* events = node.GetComponent<PointerEvents>();
  if (!events || !events->IsActiveAndEnabled() || !(events->*handler)) return;
  const std::function<void()> run = events->*handler;  // a handler may replace itself
  world.Guard(*events, call, run);
}

}  // namespace

template <class F>
void InterfaceSystem::Visit(F f) const {
  for (const Canvas* canvas : canvases_) VisitTree(canvas->GetNode(), Rect{}, *canvas, f);
}

void InterfaceSystem::VisitElements(
    const std::function<void(Node&, const Rect&, const Canvas&)>& f) const {
  Visit(std::cref(f));  // by reference: a copy of the function could allocate every frame
}

void InterfaceSystem::Add(Canvas& canvas) {
  canvases_.push_back(&canvas);
  Touch();
}

void InterfaceSystem::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  Touch();
}

Node* InterfaceSystem::ElementAt(glm::vec2 pixels) const {
  Node* top = nullptr;
  Visit([&](Node& node, const Rect& rect, const Canvas& canvas) {
    // Later nodes are drawn over earlier ones, so overwriting `top` at each hit leaves the
    // topmost.
    if (rect.Contains(canvas.ToCanvas(pixels)) && CatchesPointer(node)) top = &node;
  });
  return top;
}

Button* InterfaceSystem::ButtonAt(glm::vec2 pixels) const {
  std::vector<Node*> chain;
  for (Node* n = ElementAt(pixels); n; n = n->Parent()) chain.push_back(n);
  return NearestButton(chain);
}

InterfaceSystem::InterfaceSystem() {
  // Room kept across steps, so that chains up to kChainRoom need no allocation.
  chain_.reserve(kChainRoom);
  hovered_.reserve(kChainRoom);
}

void InterfaceSystem::Step(World& world) {
  const PointerState& pointer = world.GetPointer();
  // The chain of the last step, unchanged, has no node to enter or leave.
  if (FindChain(world)) Hover(world);
  // Kept through the step of the release itself, and cleared in the first one with the pointer
  // neither held nor released.
  if (!pointer.held && !pointer.released) captured_ = false;
  // A release comes before a press: when one step has both, the old click ends before the new one
  // begins.
  if (pointer.released) Release(world);
  if (pointer.pressed) Press();
  TrackPressed(pointer);
}

bool InterfaceSystem::FindChain(World& world) {
  const PointerState& pointer = world.GetPointer();
  const glm::ivec2 screen(world.GetScreen().width, world.GetScreen().height);
  // The stored chain is reused only if nothing it depends on has changed. A press or release
  // forces a new search, so clicks act on a current hit.
  if (chain_known_ && !pointer.pressed && !pointer.released && version_ == chain_version_ &&
      pointer.position == chain_position_ && screen == chain_screen_) {
    return false;
  }
  chain_.clear();
  for (Node* n = ElementAt(pointer.position); n; n = n->Parent()) chain_.push_back(n);
  chain_known_ = true;
  chain_version_ = version_;
  chain_position_ = pointer.position;
  chain_screen_ = screen;
  return true;
}

bool InterfaceSystem::WasHovered(const Node* node) const {
  return std::any_of(hovered_.begin(), hovered_.end(),
                     [node](const Weak<Node>& h) { return h.Get() == node; });
}

void InterfaceSystem::Hover(World& world) {
  // Exits run before enters. A node in both chains, such as a shared parent, gets neither call,
  // and a destroyed one gets no exit.
  for (const Weak<Node>& was : hovered_) {
    Node* node = was.Get();
    if (node && std::find(chain_.begin(), chain_.end(), node) == chain_.end()) {
      Notify(world, *node, &PointerEvents::on_exit, "PointerExit");
    }
  }
  for (Node* node : chain_) {
    if (!WasHovered(node)) Notify(world, *node, &PointerEvents::on_enter, "PointerEnter");
  }
  // Only now, since WasHovered above needs the previous chain.
  hovered_.assign(chain_.begin(), chain_.end());
}

void InterfaceSystem::Release(World& world) {
  Button* over = NearestButton(chain_);
  // Nodes without an on_up handler are passed over, and just the nearest one with it is called.
  auto* up = Nearest<PointerEvents>(chain_, [](const PointerEvents& e) { return !!e.on_up; });
  if (up) Notify(world, up->GetNode(), &PointerEvents::on_up, "PointerUp");
  // Read after the on_up handler, which may have destroyed the button; the weak reference then
  // gives null.
  Button* pressed = pressed_.Get();
  pressed_.Reset();
  if (!pressed) return;
  pressed->pressed_ = false;
  // A click needs press and release on the same button, and it must still be usable after the
  // handler ran.
  if (pressed == over && over->interactable && over->IsActiveAndEnabled()) over->Click();
}

void InterfaceSystem::Press() {
  // Any element hit captures the pointer, even one with no button.
  captured_ = !chain_.empty();
  if (Button* old = pressed_.Get()) old->pressed_ = false;
  Button* button = NearestButton(chain_);
  // A nearest button that is not interactable leaves nothing pressed; the search does not go on to
  // a button further up.
  pressed_ = button && button->interactable ? button : nullptr;
}

void InterfaceSystem::TrackPressed(const PointerState& pointer) {
  if (Button* button = pressed_.Get()) {
    // Dragging off the button shows it unpressed but keeps it in pressed_, so dragging back shows
    // it pressed again.
    button->pressed_ = pointer.held && NearestButton(chain_) == button;
  }
}

// The last match in drawing order wins. Its position must be on screen, but it may be covered or
// not interactable, unlike in TopmostReachableButton.
Button* FindButton(World& world, std::string_view operation) {
  Button* found = nullptr;
  const Screen& screen = world.GetScreen();
  const Rect on_screen{{0.0f, 0.0f},
                       {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
  world.Interface().Visit([&](Node& node, const Rect&, const Canvas&) {
    auto* button = node.GetComponent<Button>();
    auto* rect = node.GetComponent<UiRect>();
    if (button && rect && button->IsEnabled() && button->operation == operation &&
        on_screen.Contains(rect->ScreenPosition())) {
      found = button;
    }
  });
  return found;
}

Button* TopmostReachableButton(World& world, const std::function<bool(const Button&)>& wanted) {
  if (world.IsSuspended()) return nullptr;
  Button* found = nullptr;
  const InterfaceSystem& interface = world.Interface();
  interface.Visit([&](Node& node, const Rect&, const Canvas&) {
    auto* button = node.GetComponent<Button>();
    const auto* rect = node.GetComponent<UiRect>();
    if (!button || !rect || !button->IsEnabled() || !button->interactable) return;
    // The hit test at the button's own position rules out covered buttons. `wanted` comes first
    // because ButtonAt walks every canvas again.
    if (wanted(*button) && interface.ButtonAt(rect->ScreenPosition()) == button) found = button;
  });
  return found;
}

}  // namespace sky
