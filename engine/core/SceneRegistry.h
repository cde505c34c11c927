#pragma once
// The registered scenes (name, path, build index, builder); internal to the engine.
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace wl {

struct SceneDefinition {
    std::string name, path;
    int buildIndex;
    SceneManager::Builder builder;
};

std::vector<SceneDefinition>& SceneRegistry();

}  // namespace wl
