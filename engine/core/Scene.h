#pragma once
// Scenes: named, indexed builders of object trees, loaded singly or on top of
// each other. Loads and unloads are requests that complete between frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"

namespace wl {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A handle to a loaded scene (or an invalid one). Cheap to copy.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    int rootCount() const;
    std::vector<SceneObject*> GetRootObjects() const;

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

// Progress of a load or unload request.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    Event<> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene)>;

    // Registers a scene under a name, a path ("Scenes/<name>" when empty) and a build index.
    static void Register(std::string name, int buildIndex, Builder builder, std::string path = {});

    // Requests; they complete before the next frame's updates. An unknown scene
    // logs an error and does nothing.
    static std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static int sceneCountInBuildSettings();

    // Build index of a registered scene by name or path; -1 when unknown.
    static int GetBuildIndexByScenePath(const std::string& nameOrPath);

    static inline Event<Scene, LoadSceneMode> sceneLoaded;
    static inline Event<Scene> sceneUnloaded;
    static inline Event<Scene, Scene> activeSceneChanged;

    WL_STATICS_RESET(SceneManager);
};

}  // namespace wl
