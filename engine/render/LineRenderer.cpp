/*
 * Stores a line's points, answers for position and width along it, and keeps the line registered
 * while it is enabled. An index out of range is tolerated: reading one gives the origin.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace wl {

void LineRenderer::ResetStatics() { registry_.Clear(); }

LineRenderer::~LineRenderer() { registry_.Remove(this); }

void LineRenderer::OnEnable() { registry_.Add(this, serial_); }
void LineRenderer::OnDisable() { registry_.Remove(this); }

void LineRenderer::SetPositionCount(int count) {
    // Existing points survive growth, shrinking drops them from the end, and a negative count
    // empties the line.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3(0.0f);
}

void LineRenderer::SetPositions(std::span<const Vector3> points) { positions_.assign(points.begin(), points.end()); }

Vector3 LineRenderer::GetWorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
    // A single key is enough for the curve to take over; startWidth and endWidth are then ignored.
    if (widthCurve.length() > 0) return widthCurve.Evaluate(t) * widthMultiplier;
    return Mathf::Lerp(startWidth, endWidth, t);
}

}  // namespace wl
