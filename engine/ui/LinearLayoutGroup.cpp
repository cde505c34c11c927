/*
 * Sizes a row or column of children and hands each a position and length through Place. SizesOf
 * reduces a child to minimum, preferred and flexible sizes. Measure adds these up along the
 * group's own axis and takes the largest across it, while Arrange divides the real space from the
 * same numbers, so the size asked for and the size handed out rest on one rule.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace wl {

// Reporting a change also stores it, so a second call with the same settings returns false. The
// stored spacing starts at -1, which makes the default settings count as changed at first.
bool LinearLayoutGroup::SettingsChanged() {
    const Settings now{spacing, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

LinearLayoutGroup::Sizes LinearLayoutGroup::SizesOf(RectTransform& child, int axis) {
    if (!controls(axis)) {
        const float current = child.rect().size()[axis];
        return {current, current, expands(axis) ? 1.0f : 0.0f};
    }
    float flex = LayoutUtility::FlexibleSize(child, axis);
    // Force expand raises the weight to at least 1; a child that asked for 3 keeps its three
    // shares.
    if (expands(axis)) flex = std::max(flex, 1.0f);
    return {LayoutUtility::MinSize(child, axis), LayoutUtility::PreferredSize(child, axis), std::max(flex, 0.0f)};
}

Vector2 LinearLayoutGroup::Measure(bool preferred) {
    const auto children = LayoutChildren();
    Vector2 out{PaddingTotal(0), PaddingTotal(1)};
    for (int axis = 0; axis < 2; ++axis) {
        float along = 0, across = 0;
        for (RectTransform* c : children) {
            const Sizes s = SizesOf(*c, axis);
            const float v = preferred ? s.preferred : s.min;
            along += v;
            across = std::max(across, v);
        }
        if (axis == axis_) {
            // The guard matters because size() is unsigned: 0 - 1 would wrap to a huge gap count.
            if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
            out[axis] += along;
        } else {
            out[axis] += across;
        }
    }
    return out;
}

void LinearLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    const Vector2 size = self.rect().size();
    const std::size_t n = children.size();
    std::vector<Sizes> sizes(n);
    for (int axis = 0; axis < 2; ++axis) {
        const float inner = std::max(size[axis] - PaddingTotal(axis), 0.0f);
        const float align = AlignFactor(axis);
        for (std::size_t i = 0; i < n; ++i) sizes[i] = SizesOf(*children[i], axis);
        if (axis != axis_) {
            for (std::size_t i = 0; i < n; ++i) {
                const Sizes& s = sizes[i];
                float length = s.preferred;
                // The minimum wins over the space: with inner 100 and minimum 120 the child gets
                // 120 and overflows.
                if (controls(axis)) length = std::max(s.min, s.flexible > 0 ? inner : std::min(inner, s.preferred));
                Place(*children[i], axis, PaddingStart(axis) + (inner - length) * align, length);
            }
            continue;
        }
        const float gaps = spacing * static_cast<float>(n - 1);
        float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
        for (const Sizes& s : sizes) {
            totalMin += s.min;
            totalPreferred += s.preferred;
            totalFlexible += s.flexible;
        }
        std::vector<float> length(n), slot(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Sizes& s = sizes[i];
            // With room to spare, the surplus goes out by weight: inner 300, spacing 10, preferred
            // 100 and 50, weights 1 and 3 leave 140, giving 135 and 155. When short, children
            // shrink in step: minimums 40 and 20, preferred 100 and 60, no spacing and inner 110
            // is halfway, giving 70 and 40.
            if (!controls(axis))
                length[i] = s.preferred;
            else if (inner >= totalPreferred)
                length[i] = s.preferred + (totalFlexible > 0 ? (inner - totalPreferred) * s.flexible / totalFlexible : 0);
            else if (inner > totalMin && totalPreferred > totalMin)
                length[i] = s.min + (s.preferred - s.min) * (inner - totalMin) / (totalPreferred - totalMin);
            else
                length[i] = s.min;
            slot[i] = length[i];
        }
        float used = gaps;
        for (float l : length) used += l;
        float start = PaddingStart(axis);
        const float free = inner - used;
        if (free > 0 && totalFlexible > 0 && !controls(axis)) {
            // Expanding without sizing: each child gets a wider slot and sits in it by the alignment.
            for (std::size_t i = 0; i < n; ++i) slot[i] += free * sizes[i].flexible / totalFlexible;
        } else {
            // Free space may be negative: at an align of 0.5, 40 units of overflow stick out 20 at
            // each end.
            start += free * align;
        }
        float pos = start;
        for (std::size_t i = 0; i < n; ++i) {
            Place(*children[i], axis, pos + (slot[i] - length[i]) * align, length[i]);
            pos += slot[i] + spacing;
        }
    }
}

}  // namespace wl
