#pragma once
// Opens a web address in the player's browser: the seam between the rating
// dialog and the desktop (tests record instead). Only http and https
// addresses are ever handed on, so no configuration can make it open a file
// or a program.
#include <memory>
#include <string>

#include "kit/desktop/CommandRunner.h"

namespace wl::review {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False, with the reason, when the address was not handed on.
    virtual bool Open(const std::string& url, std::string* problem) = 0;
};

// Whether `url` is an http(s) address of printable characters without spaces.
bool IsWebAddress(const std::string& url);

// The desktop's link opener: `xdg-open URL`, started and not waited for.
class DesktopLinkOpener : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::shared_ptr<desktop::CommandRunner> runner = nullptr);
    bool Open(const std::string& url, std::string* problem) override;

private:
    std::shared_ptr<desktop::CommandRunner> runner_;
};

}  // namespace wl::review
