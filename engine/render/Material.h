#pragma once
// How a surface is drawn: a shader by name and its named values. Plain data,
// copyable: renderers share one material until one asks for its own instance.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace wl {

class Texture;

class Material {
public:
    static constexpr int QUEUE_OPAQUE = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;

    explicit Material(std::string shaderName = "Standard", std::string name = {});

    std::string name;
    std::string shaderName;
    int renderQueue = QUEUE_OPAQUE;
    Vector2 mainTextureOffset{0.0f};
    Vector2 mainTextureScale{1.0f};

    // The main colour is the "_Color" property, white to begin with.
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { SetColor(ColorId(), c); }

    void SetColor(std::string_view property, const Color& c);
    void SetColor(int id, const Color& c) { colors_[id] = c; }
    // Clear when never set.
    Color GetColor(std::string_view property) const;
    Color GetColor(int id) const;

    void SetFloat(std::string_view property, float v);
    void SetFloat(int id, float v) { floats_[id] = v; }
    // 0 when never set.
    float GetFloat(std::string_view property) const;
    float GetFloat(int id) const;

    // The main texture is "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(int id) const;

    bool HasProperty(std::string_view property) const;

    // Everything set, by property id, for the backend to bind.
    const std::map<int, Color>& colors() const { return colors_; }
    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    static int ColorId();
    static int MainTexId();

    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    std::map<int, std::shared_ptr<Texture>> textures_;
};

}  // namespace wl
