/*
 * Lets an address through to xdg-open only if it is plain http or https, passing it as an argument
 * of its own, and otherwise reports why nothing was opened.
 */
#include "kit/review/LinkOpener.h"

namespace wl::review {

bool IsWebAddress(const std::string& url) {
    constexpr std::size_t MAX_LENGTH = 2000;
    if (url.size() > MAX_LENGTH) return false;
    std::size_t hostStart = 0;
    if (url.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (url.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() == hostStart || url[hostStart] == '/') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Only bytes 0x21 to 0x7e pass, so spaces and non-ASCII letters must arrive
        // percent-encoded.
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

DesktopLinkOpener::DesktopLinkOpener(std::shared_ptr<desktop::CommandRunner> runner)
    : runner_(runner ? std::move(runner) : std::make_shared<desktop::SystemCommandRunner>()) {}

bool DesktopLinkOpener::Open(const std::string& url, std::string* problem) {
    if (!IsWebAddress(url)) {
        if (problem) *problem = "\"" + url + "\" is not a web address";
        return false;
    }
    if (runner_->Start({"xdg-open", url}, problem)) return true;
    if (problem) *problem += " (xdg-open comes with xdg-utils)";
    return false;
}

}  // namespace wl::review
