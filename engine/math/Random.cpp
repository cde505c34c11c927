/*
 * Forwards each call to one file-local RandomStream, so all users of Random share a single
 * sequence and an extra draw anywhere shifts the results that follow.
 */
#include "engine/math/Random.h"

namespace wl {

namespace {
// Constant-initialised, so other start-up code may draw before main().
constinit RandomStream shared{RandomStream::DEFAULT_SEED};
}  // namespace

// Same seed as the stream's constant initialiser, so a reset replays the start-up sequence.
void Random::ResetStatics() { shared.InitState(RandomStream::DEFAULT_SEED); }

void Random::InitState(std::uint32_t seed) { shared.InitState(seed); }
RandomStream::State Random::GetState() { return shared.GetState(); }
void Random::SetState(const RandomStream::State& state) { shared.SetState(state); }

std::uint32_t Random::NextUInt() { return shared.NextUInt(); }
float Random::Value() { return shared.Value(); }
float Random::Range(float min, float max) { return shared.Range(min, max); }
int Random::Range(int min, int max) { return shared.Range(min, max); }
// Uses two draws per attempt and retries points outside the circle, so the stream advances by a
// varying amount.
Vector2 Random::InsideUnitCircle() { return shared.InsideUnitCircle(); }
Vector3 Random::InsideUnitSphere() { return shared.InsideUnitSphere(); }
Vector3 Random::OnUnitSphere() { return shared.OnUnitSphere(); }
Quaternion Random::Rotation() { return shared.Rotation(); }

}  // namespace wl
