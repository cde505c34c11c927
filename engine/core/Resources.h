#pragma once
// Templates grouped in named folders ("Enemies/Easy"), and text resources read
// from the game's data folder.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Template.h"

namespace wl {

class Resources {
public:
    static void Register(const std::string& folder, Template t);
    // Every template of the folder, in registration order (empty for an unknown folder).
    static std::vector<const Template*> LoadAll(const std::string& folder);
    // "folder/name"; null when unknown.
    static const Template* Load(const std::string& path);
    // Text resource `name` (a file "<name>.txt" or "<name>" under the data folder).
    static std::optional<std::string> LoadText(const std::string& name);

    WL_STATICS_RESET(Resources);
};

}  // namespace wl
