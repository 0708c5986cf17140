#pragma once
// Delivers the primary pointer to the screen-space interface at frame step 5 (world.h).
//
// The pointer meets the topmost element under it: of the active nodes under the active
// canvases, the last in drawing order (parents before children, earlier siblings before
// later ones, canvases in the order they woke) that has a UiRect containing the point
// and catches the pointer: an enabled raycast-target image or text, Button or
// PointerEvents. From that element, events go up through its parents:
// - enter and exit: each frame, PointerEvents of nodes that joined the chain under the
//   pointer hear enter, those that left it hear exit (exits first). The chain follows
//   the pointer's position whether or not it is held.
// - up: when the pointer is released, the nearest PointerEvents with an up handler.
// - click: a press takes the nearest enabled Button if it is interactable; a release whose
//   nearest enabled Button is that same one, still interactable, clicks it.
// - capture: a press on any element (a button, a field, a panel that blocks the pointer)
//   belongs to the interface until its release, so the board behind it never sees it.
// Handlers of inactive or destroyed elements are not called. Handlers may hide, destroy or
// rewire elements; the events of this step already found their receivers.
//
// The element under the pointer is looked for again only when it can have changed: the
// pointer was pressed, released or moved, the screen's size changed, or the interface did
// (a node under a canvas was added, moved, shown, hidden or destroyed, or a component of one
// added, enabled or disabled: each tells Touch()). The layout fields of UiRect and Graphic's
// raycast_target are set as the elements are built.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/world.h"

namespace sky {

class Button;
class Canvas;
class Node;
struct PointerState;
struct Rect;

class InterfaceSystem final : public FrameSystem {
 public:
  // Room for the chain under the pointer, made once: deeper than any element of the game's
  // interface lies, so that a deeper element met late in play takes no heap memory.
  static constexpr std::size_t kChainRoom = 32;

  InterfaceSystem();
  void Step(World& world) override;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // What the pointer meets may have changed.
  void Touch() { ++version_; }
  // The topmost element that catches the pointer at a screen point, or null.
  Node* ElementAt(glm::vec2 pixels) const;
  // The button that a click at a screen point would press, or null.
  Button* ButtonAt(glm::vec2 pixels) const;
  // Whether the pointer's present press, from its press frame to its release frame
  // inclusive, went down on an element.
  bool PointerCaptured() const { return captured_; }
  // Every active node under the canvases, in drawing order, with its rectangle in its
  // canvas's units; for the renderer.
  void VisitElements(const std::function<void(Node&, const Rect&, const Canvas&)>& f) const;

 private:
  friend Button* FindButton(World& world, std::string_view operation);
  friend Button* TopmostReachableButton(World& world,
                                        const std::function<bool(const Button&)>& wanted);
  template <class F>
  void Visit(F f) const;

  // The element under the pointer and its parents, into chain_, if it may have changed;
  // whether it looked again.
  bool FindChain(World& world);
  void Hover(World& world);
  void Release(World& world);
  void Press();
  void TrackPressed(const PointerState& pointer);
  bool WasHovered(const Node* node) const;

  std::vector<Canvas*> canvases_;
  std::vector<Node*> chain_;         // the element under the pointer and its parents
  std::vector<Weak<Node>> hovered_;  // the chain of the last step
  Weak<Button> pressed_;
  bool captured_ = false;
  uint64_t version_ = 0;
  // What chain_ was found for.
  uint64_t chain_version_ = 0;
  glm::vec2 chain_position_{0.0f};
  glm::ivec2 chain_screen_{0};
  bool chain_known_ = false;
};

// The topmost active, enabled button on screen whose click calls `operation`, or null;
// scripts press at its rectangle's ScreenPosition().
Button* FindButton(World& world, std::string_view operation);
// Of the shown, interactable buttons that `wanted` accepts and that a click at their
// centre would press (nothing covers them), the last in drawing order; or null. Nothing
// while the world is suspended behind a full-screen ad.
Button* TopmostReachableButton(World& world, const std::function<bool(const Button&)>& wanted);

}  // namespace sky
