#pragma once
// The name a damaged file's copy is set aside under, beside it:
// "<file>.corrupt-YYYYMMDD-HHMMSS", with "-N" after it when a copy of the
// same second is there already.
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace wl::test {

enum class CopyNumber { None, Some, Either };

inline bool IsAsideName(std::string_view name, std::string_view file, CopyNumber number = CopyNumber::Either) {
    const auto digits = [name](std::size_t from, std::size_t count) {
        if (count == 0 || from + count > name.size()) return false;
        for (std::size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        return true;
    };
    const std::string prefix = std::string(file) + ".corrupt-";
    if (!name.starts_with(prefix)) return false;
    const std::size_t date = prefix.size(), end = date + 15;
    if (!digits(date, 8) || name.size() < end || name[date + 8] != '-' || !digits(date + 9, 6)) return false;
    if (name.size() == end) return number != CopyNumber::Some;
    return name[end] == '-' && digits(end + 1, name.size() - end - 1) && number != CopyNumber::None;
}

}  // namespace wl::test
