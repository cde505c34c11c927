#include "kit/economy/FileDataLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Application.h"
#include "kit/economy/StateSerializer.h"

namespace wl::economy {
namespace {

// The atomic replace without the flushes: a temporary next to the file, then a rename.
bool WriteWithoutFlush(const std::filesystem::path& file, std::string_view contents, std::string* error) {
    auto fail = [&](std::string_view reason) {
        *error = "could not write " + file.string() + ": " + std::string(reason);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail(ec.message());
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    const char* data = contents.data();
    std::size_t left = contents.size();
    int failure = 0;
    while (left > 0 && failure == 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) failure = errno;
    if (failure == 0) return true;
    ::unlink(temporary.c_str());
    return fail(std::strerror(failure));
}

// Renames a damaged save out of the way without replacing an earlier one.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += ".corrupt-";
    base += stamp;
    std::filesystem::path aside = base;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = base;
        aside += "-";
        aside += std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    return aside;
}

}  // namespace

FileDataLayer::FileDataLayer(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path FileDataLayer::DefaultPath() { return Application::persistentDataPath() / "economy-data"; }

std::optional<EconomyState> FileDataLayer::Load(const Catalog& catalog) {
    keepOffReason_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return std::nullopt;
    std::string error;
    auto text = AtomicFile::ReadAll(file_, &error);
    if (!text) {
        Log::Error("economy: " + error + "; starting from the initial state");
        keepOffReason_ = error;
        return std::nullopt;
    }
    auto state = StateSerializer::Deserialize(*text, catalog, &error);
    if (state) return state;

    const auto aside = MoveAside(file_, ec);
    if (ec) {
        keepOffReason_ = file_.string() + " is damaged and could not be moved aside (" + ec.message() + ")";
        Log::Error("economy: " + file_.string() + " is damaged (" + error + ") and could not be moved aside (" +
                   ec.message() + "); starting from the initial state");
    } else {
        Log::Error("economy: " + file_.string() + " is damaged (" + error + "); moved it to " + aside.string() +
                   " and started from the initial state");
    }
    return std::nullopt;
}

Deferred<void> FileDataLayer::Save(const EconomyState& state) {
    if (!keepOffReason_.empty())
        return Deferred<void>::Failed("not saving over the earlier save: " + keepOffReason_);
    const std::string text = StateSerializer::Serialize(state);
    std::string error;
    const bool written = flushToDisk_ ? AtomicFile::WriteAtomic(file_, text, &error)
                                      : WriteWithoutFlush(file_, text, &error);
    return written ? Deferred<void>::Fulfilled() : Deferred<void>::Failed(error);
}

}  // namespace wl::economy
