#pragma once
// Base of the layout groups: places the active children of its element
// (those not ignoring layout) inside its rect minus the padding, aligned by
// the child alignment. A group runs only when something it depends on
// changed: its rect, its settings, its children or their layout sizes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace wl {

class RectTransform;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The group runs at the next layout pass.
    void SetDirty() { dirty_ = true; }
    // This group and every group around it; true when there was one around it.
    bool SetDirtyUpwards();
    // Runs the group when needed; true when its own preferred size changed
    // and the groups around it were asked to run again.
    bool ArrangeIfNeeded();

    // The sizes this group asks for, from its children.
    virtual Vector2 MinSize() = 0;
    virtual Vector2 PreferredSize() = 0;

    RectTransform& rectTransform();

    void OnEnable() override { SetDirtyUpwards(); }
    void OnDisable() override { SetDirtyUpwards(); }

protected:
    virtual void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) = 0;
    // Whether the group's own settings differ from the last run (and remembers them).
    virtual bool SettingsChanged() = 0;

    std::vector<RectTransform*> LayoutChildren();
    // 0 at the start side (left or top), 0.5 centred, 1 at the end side.
    float AlignFactor(int axis) const;
    float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
    float PaddingTotal(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    // Puts a child at `offset` from the group rect's left (axis 0) or top (axis 1) edge, `size` long.
    static void Place(RectTransform& child, int axis, float offset, float size);

private:
    bool dirty_ = true;
    std::uint32_t rectVersionSeen_ = 0;
    std::uint32_t childrenVersionSeen_ = 0;
    RectOffset paddingSeen_;
    TextAnchor alignmentSeen_ = TextAnchor::UpperLeft;
    Vector2 preferredSeen_{-1.0f};
    std::vector<RectTransform*> scratch_;
};

}  // namespace wl
