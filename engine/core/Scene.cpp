/*
 * Answers questions about scenes and turns load and unload calls into engine requests. Two lists
 * are involved: the registry holds the definitions that can be loaded, and the engine's list holds
 * the scenes that have a handle. A Scene carries just that handle and looks its data up on each
 * call, so it turns invalid once the engine no longer finds it. Loading goes from a name or build
 * index to a registry position, which is what RequestLoad takes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Engine.h"

namespace wl {

// Built on first use, so registering from another file's static initializer works whatever the
// initialization order.
std::vector<SceneDefinition>& SceneRegistry() {
    static std::vector<SceneDefinition> registry;
    return registry;
}

namespace {
const std::string& Empty() {
    // The accessors return references, so an unknown scene needs a string that outlives the call.
    static const std::string empty;
    return empty;
}
const Engine::SceneData* Data(int handle) {
    // Engine::Get dereferences the current engine unchecked, so its existence is tested first.
    return Engine::Exists() ? Engine::Get().FindScene(handle) : nullptr;
}
// Returns a position in the registry, not a build index, and it holds only until the registry
// changes. The first entry whose name or path matches wins.
int DefinitionByName(const std::string& nameOrPath) {
    auto& reg = SceneRegistry();
    for (std::size_t i = 0; i < reg.size(); ++i)
        if (reg[i].name == nameOrPath || reg[i].path == nameOrPath) return static_cast<int>(i);
    return -1;
}
int DefinitionByIndex(int buildIndex) {
    auto& reg = SceneRegistry();
    for (std::size_t i = 0; i < reg.size(); ++i)
        if (reg[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }
bool Scene::isLoaded() const {
    auto* d = Data(handle_);
    return d && d->loaded;
}
const std::string& Scene::name() const {
    auto* d = Data(handle_);
    return d ? d->name : Empty();
}
const std::string& Scene::path() const {
    auto* d = Data(handle_);
    return d ? d->path : Empty();
}
int Scene::buildIndex() const {
    auto* d = Data(handle_);
    return d ? d->buildIndex : -1;
}
// Scans all the engine's objects on each call, and rootCount builds this whole list just to
// measure it. Objects already being destroyed are left out.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    if (!Engine::Exists()) return out;
    for (auto& o : Engine::Get().objects())
        if (!o->destroying() && !o->transform().parent() && o->sceneHandle() == handle_) out.push_back(o.get());
    return out;
}
int Scene::rootCount() const { return static_cast<int>(GetRootObjects().size()); }

void SceneManager::Register(std::string name, int buildIndex, Builder builder, std::string path) {
    // "Menu" without a path becomes "Scenes/Menu". This and the erase below read the name, so both
    // must come before it is moved into the new entry.
    if (path.empty()) path = "Scenes/" + name;
    auto& reg = SceneRegistry();
    // Registering a name again replaces its definition and moves it to the end: A, B, C becomes B,
    // C, A, which shifts the positions of the others.
    std::erase_if(reg, [&](const SceneDefinition& d) { return d.name == name; });
    reg.push_back({std::move(name), std::move(path), buildIndex, std::move(builder)});
}

void SceneManager::ResetStatics() {
    SceneRegistry().clear();
    // Subscribers go along with the definitions, so both have to be set up again after a reset.
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    const int def = DefinitionByName(name);
    if (def < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return Engine::Get().RequestLoad(def, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const int def = DefinitionByIndex(buildIndex);
    if (def < 0) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return Engine::Get().RequestLoad(def, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    // A handle the engine doesn't know also counts as not loaded and ends here.
    if (!scene.isLoaded()) {
        Log::Error("Unloading an invalid scene");
        return nullptr;
    }
    return Engine::Get().RequestUnload(scene.handle());
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() { return Scene(Engine::Get().activeScene()); }
bool SceneManager::SetActiveScene(Scene scene) { return Engine::Get().SetActiveScene(scene.handle()); }

Scene SceneManager::GetSceneByName(const std::string& name) {
    // Finds loaded scenes only, by name or path, and passes over the keep-across-scenes scene.
    // With several loaded copies the first in the engine's list is returned.
    for (auto& s : Engine::Get().scenes())
        if (s.loaded && s.handle != Engine::Get().keepAcrossScenesHandle() && (s.name == name || s.path == name))
            return Scene(s.handle);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : Engine::Get().scenes())
        if (s.loaded && s.definition >= 0 && s.buildIndex == buildIndex) return Scene(s.handle);
    return Scene();
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : Engine::Get().scenes())
        if (s.loaded && s.handle != Engine::Get().keepAcrossScenesHandle()) ++n;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    // The counter comes last in the condition, so it advances only for scenes that sceneCount
    // counts. With an unloaded X followed by loaded Y and Z, index 0 gives Y and index 1 gives Z.
    // A negative or too large index matches nothing.
    for (auto& s : Engine::Get().scenes())
        if (s.loaded && s.handle != Engine::Get().keepAcrossScenesHandle() && n++ == index) return Scene(s.handle);
    return Scene();
}

// Counts every registered scene, whatever its build index.
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SceneRegistry().size()); }

int SceneManager::GetBuildIndexByScenePath(const std::string& nameOrPath) {
    const int def = DefinitionByName(nameOrPath);
    return def < 0 ? -1 : SceneRegistry()[static_cast<std::size_t>(def)].buildIndex;
}

}  // namespace wl
