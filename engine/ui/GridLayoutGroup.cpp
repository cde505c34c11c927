/*
 * Lays children out in a grid of equal cells. CellCounts settles the columns and rows for both
 * PreferredSize and Arrange, so the size asked for and the placement follow the same rules.
 * Arrange then aligns the whole block inside the padding and places each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace wl {

namespace {
// Rounds up: 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
// How many cells of `cell` with `gap` between them fit in `space` (at least one).
int Fit(float space, float cell, float gap) {
    // N cells have only N - 1 gaps, so one gap is added to the space before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding error from
    // losing an exact fit.
    const float step = cell + gap;
    // A step or space that can't be divided means no limit; CellCounts cuts the number down to the
    // children.
    if (!(step > 0) || !std::isfinite(space)) return 1 << 20;
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
}
}  // namespace

// Remembers the new settings as it reports them, so a change is reported once.
bool GridLayoutGroup::SettingsChanged() {
    const Settings now{cellSize, spacing, startCorner, startAxis, constraint, constraintCount};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) {
    const Vector2 inner = rectTransform().rect().size() - Vector2(PaddingTotal(0), PaddingTotal(1));
    const int count = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = Fit(inner.x, cellSize.x, spacing.x);
        rows = CeilDiv(n, columns);
    } else {
        rows = Fit(inner.y, cellSize.y, spacing.y);
        columns = CeilDiv(n, rows);
    }
    // Never more lines than children fill.
    if (startAxis == Axis::Horizontal) {
        columns = std::clamp(columns, 1, std::max(n, 1));
        rows = std::clamp(rows, 1, std::max(CeilDiv(n, columns), 1));
    } else {
        rows = std::clamp(rows, 1, std::max(n, 1));
        columns = std::clamp(columns, 1, std::max(CeilDiv(n, rows), 1));
    }
}

Vector2 GridLayoutGroup::PreferredSize() {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // CellCounts gives at least one cell, so an empty group is set to zero here and asks for its
    // padding alone.
    if (n == 0) columns = rows = 0;
    const auto extent = [](int k, float cell, float gap) { return k > 0 ? k * cell + (k - 1) * gap : 0.0f; };
    return {PaddingTotal(0) + extent(columns, cellSize.x, spacing.x), PaddingTotal(1) + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    const Vector2 inner = self.rect().size() - Vector2(PaddingTotal(0), PaddingTotal(1));
    const Vector2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    // The space left over is shared out by the alignment factor. It is negative when the block is
    // larger than the inner area, and the block then overhangs.
    const Vector2 start{PaddingStart(0) + (inner.x - block.x) * AlignFactor(0),
                        PaddingStart(1) + (inner.y - block.y) * AlignFactor(1)};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 columns filled horizontally, child 4 lands in column 1, row 1. Starting from the
        // right mirrors that within the 3 columns, so child 0 goes to column 2.
        int x = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int y = startAxis == Axis::Horizontal ? i / columns : i % rows;
        if (fromRight) x = columns - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        Place(*children[static_cast<std::size_t>(i)], 0, start.x + x * (cellSize.x + spacing.x), cellSize.x);
        Place(*children[static_cast<std::size_t>(i)], 1, start.y + y * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace wl
