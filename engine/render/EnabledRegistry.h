#pragma once
// The enabled instances of one component class, in creation order, for
// backends to walk each frame. Components take a serial when constructed and
// join on OnEnable, leave on OnDisable, so re-enabling restores their place.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace wl {

template <class T>
class EnabledRegistry {
public:
    // Only the relative order matters, so the counter never needs resetting.
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 0;
        return ++next;
    }

    void Add(T* item, std::uint64_t serial) {
        if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        auto at = std::upper_bound(serials_.begin(), serials_.end(), serial);
        const auto index = at - serials_.begin();
        serials_.insert(at, serial);
        items_.insert(items_.begin() + index, item);
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        serials_.erase(serials_.begin() + (it - items_.begin()));
        items_.erase(it);
    }
    void Clear() {
        items_.clear();
        serials_.clear();
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<std::uint64_t> serials_;
};

}  // namespace wl
