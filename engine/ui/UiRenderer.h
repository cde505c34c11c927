#pragma once
// Builds the draw lists a backend consumes: for every root canvas, back to
// front, the quads of its visible graphics in draw order, batched. Works
// headless, so tests can see what a screen would draw.
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace wl {

class Canvas;

class UiRenderer {
public:
    // One canvas as laid out by its last update.
    static void Collect(Canvas& canvas, UiDrawList& out);
    // Every root canvas, back to front; lays them out first.
    static void CollectAll(std::vector<UiDrawList>& out);
};

}  // namespace wl
