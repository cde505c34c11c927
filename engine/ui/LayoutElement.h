#pragma once
// Tells the layout group around an element how to size it: minimum,
// preferred and flexible sizes (-1: not set, the content decides), or to
// leave it out of the layout altogether.
#include "engine/core/Component.h"

namespace wl {

class LayoutElement : public Component {
public:
    static constexpr float UNSET = -1.0f;

    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore);
    float minWidth() const { return min_[0]; }
    float minHeight() const { return min_[1]; }
    float preferredWidth() const { return preferred_[0]; }
    float preferredHeight() const { return preferred_[1]; }
    float flexibleWidth() const { return flexible_[0]; }
    float flexibleHeight() const { return flexible_[1]; }
    // Non-finite values are ignored.
    void SetMinWidth(float v) { Set(min_[0], v); }
    void SetMinHeight(float v) { Set(min_[1], v); }
    void SetPreferredWidth(float v) { Set(preferred_[0], v); }
    void SetPreferredHeight(float v) { Set(preferred_[1], v); }
    void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
    void SetFlexibleHeight(float v) { Set(flexible_[1], v); }

    float min(int axis) const { return min_[axis]; }
    float preferred(int axis) const { return preferred_[axis]; }
    float flexible(int axis) const { return flexible_[axis]; }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    void Set(float& field, float v);
    void MarkLayoutDirty();

    bool ignoreLayout_ = false;
    float min_[2] = {UNSET, UNSET};
    float preferred_[2] = {UNSET, UNSET};
    float flexible_[2] = {UNSET, UNSET};
};

}  // namespace wl
