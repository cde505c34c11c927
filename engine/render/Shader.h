#pragma once
// Global shader values every material sees (wave time, wind, the reflection
// texture), set by gameplay and read by the backend when it draws.
//
// Property ids are handed out in first-use order and survive Statics resets,
// so ids cached in static locals stay valid between tests.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Vector.h"

namespace wl {

class RenderTexture;

class Shader {
public:
    static int PropertyToID(std::string_view name);
    // Empty for an id PropertyToID never gave out.
    static const std::string& IdToName(int id);

    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static void SetGlobalFloat(int id, float value) { floats_[id] = value; }
    // 0 when never set.
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static float GetGlobalFloat(int id);

    static void SetGlobalVector(std::string_view name, const Vector4& v) { SetGlobalVector(PropertyToID(name), v); }
    static void SetGlobalVector(int id, const Vector4& v) { vectors_[id] = v; }
    // Zero when never set.
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static Vector4 GetGlobalVector(int id);

    // Not owned; a render texture clears itself from here when it is destroyed.
    static void SetGlobalTexture(std::string_view name, RenderTexture* t) { SetGlobalTexture(PropertyToID(name), t); }
    static void SetGlobalTexture(int id, RenderTexture* t);
    static RenderTexture* GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }
    static RenderTexture* GetGlobalTexture(int id);

    // For backends binding every global at once.
    static const std::unordered_map<int, float>& globalFloats() { return floats_; }
    static const std::unordered_map<int, Vector4>& globalVectors() { return vectors_; }
    static const std::unordered_map<int, RenderTexture*>& globalTextures() { return textures_; }

    WL_STATICS_RESET(Shader);

private:
    friend class RenderTexture;
    static void ForgetTexture(const RenderTexture* t);

    static inline std::unordered_map<int, float> floats_;
    static inline std::unordered_map<int, Vector4> vectors_;
    static inline std::unordered_map<int, RenderTexture*> textures_;
};

}  // namespace wl
