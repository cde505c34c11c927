#pragma once
// One analytics event as a line of JSON, written straight into a caller's
// fixed buffer: no allocation, so the frame can log without touching the
// heap. A line that would not fit is refused whole (ok() turns false).
#include <cstddef>
#include <string_view>

namespace wl::analytics {

class EventLine {
public:
    EventLine(char* buffer, std::size_t capacity) : out_(buffer), cap_(capacity) {}
    void Reset(char* buffer, std::size_t capacity) {
        out_ = buffer;
        cap_ = capacity;
        size_ = 0;
        ok_ = true;
    }

    // Opens the object with the fields every event carries.
    void Begin(std::string_view kind, double unixSeconds, std::string_view session);
    void Text(std::string_view key, std::string_view value);
    void Number(std::string_view key, double value);
    // The shortest text that reads back as this float (0.1f is 0.1).
    void Number(std::string_view key, float value);
    void Integer(std::string_view key, long long value);
    // Closes the object and adds the newline; the line's length, 0 when it did not fit.
    std::size_t End();

    bool ok() const { return ok_; }
    std::size_t size() const { return size_; }

    // "2026-12-24T15:30:00.125Z" into out (at least 25 bytes); its length.
    static std::size_t FormatTime(double unixSeconds, char* out);

private:
    void Put(char c);
    void Put(std::string_view s);
    void Key(std::string_view key);
    void Escaped(std::string_view s);

    char* out_;
    std::size_t cap_;
    std::size_t size_ = 0;
    bool ok_ = true;
};

}  // namespace wl::analytics
