/*
 * Looks up interface sprites by name and builds their atlas on first need. Public lookups and
 * changes pass through EnsureBuilt, which takes an existing atlas_ as the sign that the work is
 * done. The map owns each sprite through its own pointer, so adding more leaves earlier addresses
 * valid.
 */
#include "engine/ui/SpriteRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/InterfaceSprites.h"

namespace wl {

void SpriteRegistry::ResetStatics() {
    // The built-in sprites point into the atlas's texture, so they go first. Pointers handed out
    // earlier are dead after this.
    sprites_.clear();
    atlas_.reset();
}

void SpriteRegistry::EnsureBuilt() {
    if (atlas_) return;
    atlas_ = std::make_unique<SpriteAtlas>(InterfaceSprites::ATLAS_WIDTH, InterfaceSprites::ATLAS_HEIGHT,
                                           "interface-atlas");
    for (const Sprite& s : InterfaceSprites::Build(*atlas_)) sprites_[s.name] = std::make_unique<Sprite>(s);
}

const Sprite* SpriteRegistry::Get(std::string_view name) {
    EnsureBuilt();
    auto it = sprites_.find(std::string(name));
    if (it == sprites_.end()) {
        Log::Warning("No interface sprite named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second.get();
}

const Sprite& SpriteRegistry::White() {
    const Sprite* s = Get(InterfaceSprites::WHITE);
    return *s;
}

const Sprite& SpriteRegistry::Register(const Sprite& sprite) {
    // Building first lets a registered sprite replace a built-in of the same name; built later,
    // the built-in would overwrite it.
    EnsureBuilt();
    // Replaced in place: images keep pointing at the same sprite.
    auto& slot = sprites_[sprite.name];
    if (slot)
        *slot = sprite;
    else
        slot = std::make_unique<Sprite>(sprite);
    return *slot;
}

SpriteAtlas& SpriteRegistry::atlas() {
    EnsureBuilt();
    return *atlas_;
}

std::vector<std::string> SpriteRegistry::Names() {
    EnsureBuilt();
    std::vector<std::string> out;
    for (auto& [name, s] : sprites_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace wl
