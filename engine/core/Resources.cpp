/*
 * Keeps templates in a process-wide map from folder name to list, and reads text files from the
 * data folder on request. Register fills the map; Load and LoadAll hand out raw pointers into it,
 * which stay valid until ResetStatics clears it.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Application.h"

namespace wl {
namespace {
// Folder -> templates; std::deque-like stability via unique_ptr so pointers stay valid.
std::map<std::string, std::vector<std::unique_ptr<Template>>>& Folders() {
    static std::map<std::string, std::vector<std::unique_ptr<Template>>> folders;
    return folders;
}
}  // namespace

void Resources::Register(const std::string& folder, Template t) {
    auto& list = Folders()[folder];
    // A repeated name overwrites the template in place, so pointers already handed out see the new
    // content and the order stays as it was.
    for (auto& existing : list)
        if (existing->name == t.name) {
            *existing = std::move(t);
            return;
        }
    list.push_back(std::make_unique<Template>(std::move(t)));
}

std::vector<const Template*> Resources::LoadAll(const std::string& folder) {
    std::vector<const Template*> out;
    auto it = Folders().find(folder);
    if (it == Folders().end()) return out;
    for (auto& t : it->second) out.push_back(t.get());
    return out;
}

const Template* Resources::Load(const std::string& path) {
    // Splits at the last slash: "Enemies/Easy/Bat" gives folder "Enemies/Easy" and name "Bat".
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto it = Folders().find(folder);
    if (it == Folders().end()) return nullptr;
    for (auto& t : it->second)
        if (t->name == name) return t.get();
    return nullptr;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    const auto root = Application::dataPath();
    // The ".txt" file wins when both exist. The first regular file found ends the search, whatever
    // the read then returns.
    for (const auto& candidate : {root / (name + ".txt"), root / name}) {
        std::error_code ec;
        // Texts shown in a popup; one beyond this is not the game's.
        constexpr std::uintmax_t MAX_TEXT_BYTES = 256 * 1024;
        if (std::filesystem::is_regular_file(candidate, ec))
            return AtomicFile::ReadAll(candidate, nullptr, MAX_TEXT_BYTES);
    }
    return std::nullopt;
}

void Resources::ResetStatics() { Folders().clear(); }

}  // namespace wl
