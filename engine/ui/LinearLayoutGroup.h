#pragma once
// Children in a row or a column, with spacing: optionally sized by their
// layout sizes (control child size) and stretched to share the free space
// (force expand). The horizontal and vertical groups are its two axes.
#include "engine/ui/LayoutGroup.h"

namespace wl {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Vector2 MinSize() override { return Measure(false); }
    Vector2 PreferredSize() override { return Measure(true); }

protected:
    // 0: children left to right; 1: top to bottom.
    explicit LinearLayoutGroup(int axis) : axis_(axis) {}
    void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
    bool SettingsChanged() override;

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    Sizes SizesOf(RectTransform& child, int axis);
    Vector2 Measure(bool preferred);
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    int axis_;
    struct Settings {
        float spacing;
        bool cw, ch, ew, eh;
        bool operator==(const Settings&) const = default;
    } seen_{-1.0f, false, false, false, false};
};

}  // namespace wl
