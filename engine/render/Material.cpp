/*
 * Stores a material's colours, floats and textures in three maps keyed by shader property id. The
 * overloads taking a name look up the id and hand over to the id versions, so a caller that keeps
 * the id skips the lookup. Reading a property that was never set returns a fallback and adds no
 * entry.
 */
#include "engine/render/Material.h"

#include <utility>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace wl {

int Material::ColorId() {
    // Looked up on the first call and then shared by all materials.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material::Material(std::string shader, std::string n) : name(std::move(n)), shaderName(std::move(shader)) {
    // Only the main colour is stored from the start; the main texture has no entry until one is
    // set.
    colors_[ColorId()] = Color::white();
}

void Material::SetColor(std::string_view property, const Color& c) { SetColor(Shader::PropertyToID(property), c); }

Color Material::GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }

Color Material::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(std::string_view property, float v) { SetFloat(Shader::PropertyToID(property), v); }

float Material::GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
    SetTexture(Shader::PropertyToID(property), std::move(t));
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    // Null removes the entry, so the map never holds a null texture for the backend to meet.
    if (t)
        textures_[id] = std::move(t);
    else
        textures_.erase(id);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return GetTexture(Shader::PropertyToID(property));
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    const int id = Shader::PropertyToID(property);
    return colors_.contains(id) || floats_.contains(id) || textures_.contains(id);
}

}  // namespace wl
