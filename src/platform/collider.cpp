#include "platform/collider.h"

#include "platform/physics.h"
#include "platform/world.h"

namespace sky {

Collider::~Collider() {
  if (joined_) GetWorld().GetPhysics().Remove(*this);
}

void Collider::Awake() { GetWorld().GetPhysics().Add(*this); }

void Collider::OnDisable() { GetWorld().GetPhysics().Forget(*this); }

}  // namespace sky
