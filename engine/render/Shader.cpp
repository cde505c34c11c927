/*
 * Turns property names into small integer ids and keeps the global values in one map per type,
 * keyed by those ids. The name table lives apart from the value maps, so a reset drops the values
 * while the ids stay valid.
 */
#include "engine/render/Shader.h"

#include <string>

namespace wl {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// A function-local static is built on first use, so ids can be requested even while other files'
// statics are being initialised.
PropertyNames& Properties() {
    static PropertyNames p;
    return p;
}
}  // namespace

void Shader::ResetStatics() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& p = Properties();
    auto it = p.ids.find(std::string(name));
    if (it != p.ids.end()) return it->second;
    // The id is the name's index in the vector, so it must be taken before the append: the first
    // name gets 0, the next 1. IdToName relies on this.
    const int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IdToName(int id) {
    static const std::string none;
    const PropertyNames& p = Properties();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<std::size_t>(id)] : none;
}

float Shader::GetGlobalFloat(int id) {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Shader::GetGlobalVector(int id) {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

void Shader::SetGlobalTexture(int id, RenderTexture* t) {
    // Null removes the entry instead of storing it, so a backend walking globalTextures() meets no
    // null pointers.
    if (t)
        textures_[id] = t;
    else
        textures_.erase(id);
}

RenderTexture* Shader::GetGlobalTexture(int id) {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

void Shader::ForgetTexture(const RenderTexture* t) {
    // Searches by value, since one texture may be bound under several ids.
    std::erase_if(textures_, [t](const auto& entry) { return entry.second == t; });
}

}  // namespace wl
