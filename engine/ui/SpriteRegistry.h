#pragma once
// Interface sprites by name. The game's own sprites (panels, buttons, icons)
// are drawn procedurally into one atlas the first time any is asked for, so
// there are no image files to keep in step with the code.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace wl {

class SpriteRegistry {
public:
    // The interface sprite of that name; null (with a warning) when there is none.
    static const Sprite* Get(std::string_view name);
    // The plain white sprite images without a sprite draw with.
    static const Sprite& White();
    // Adds or replaces a sprite; the registry keeps its own copy.
    static const Sprite& Register(const Sprite& sprite);
    // The atlas the built-in sprites live in (built on first use).
    static SpriteAtlas& atlas();
    static std::vector<std::string> Names();

    WL_STATICS_RESET(SpriteRegistry);

private:
    static void EnsureBuilt();
    static inline std::unique_ptr<SpriteAtlas> atlas_;
    static inline std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
};

}  // namespace wl
