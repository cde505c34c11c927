/*
 * Keeps a light registered from enabling until it is disabled or destroyed, and takes its
 * direction from the transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace wl {

void Light::ResetStatics() { registry_.Clear(); }

Light::~Light() { registry_.Remove(this); }

void Light::OnEnable() { registry_.Add(this, serial_); }
void Light::OnDisable() { registry_.Remove(this); }

Vector3 Light::direction() const { return transform().forward(); }

}  // namespace wl
