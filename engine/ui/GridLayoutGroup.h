#pragma once
// Children in a grid of equal cells, filled row by row or column by column
// from a chosen corner, with a free, fixed column or fixed row count.
#include "engine/ui/LayoutGroup.h"

namespace wl {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vector2 MinSize() override { return PreferredSize(); }
    Vector2 PreferredSize() override;

    // Columns and rows the children take in the group's current rect.
    void CellCounts(int childCount, int& columns, int& rows);

protected:
    void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
    bool SettingsChanged() override;

private:
    struct Settings {
        Vector2 cell, spacing;
        Corner corner;
        Axis axis;
        Constraint constraint;
        int count;
        bool operator==(const Settings&) const = default;
    } seen_{Vector2(-1.0f), Vector2(-1.0f), Corner::UpperLeft, Axis::Horizontal, Constraint::Flexible, -1};
};

}  // namespace wl
