/*
 * Forwards a component's calls to its scene object or, through that object, to the engine, which
 * holds the routines and delayed calls. object_ is followed without a null test, so these calls
 * need an attached component and cannot be made from a constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace wl {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name; }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again stops here, so the engine hears of real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->engine_->ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return object_->engine_->StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { object_->engine_->StopRoutine(handle); }
void Component::StopAllRoutines() { object_->engine_->StopRoutinesOf(*this); }

void Component::Invoke(std::string_view method, float delay) { object_->engine_->Invoke(*this, method, delay, 0); }
void Component::InvokeRepeating(std::string_view method, float delay, float repeat) {
    object_->engine_->Invoke(*this, method, delay, repeat);
}
void Component::CancelInvoke(std::string_view method) { object_->engine_->CancelInvoke(*this, method); }
// The empty name matches every delayed call of this component.
void Component::CancelInvoke() { object_->engine_->CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return object_->engine_->IsInvoking(*this, method); }

}  // namespace wl
