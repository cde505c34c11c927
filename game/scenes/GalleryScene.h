#pragma once
// The gallery scene "Gallery": every boat of the catalog on the water,
// turning slowly, and a panel listing the player's boats (the boats tab's
// entries: tap one to choose it) that GalleryUI opens and closes. Its back
// button leads to "Main".
namespace wl {

struct Tuning;

class GalleryScene {
public:
    static constexpr const char* NAME = "Gallery";
    static constexpr int BUILD_INDEX = 3;
    // How fast the boats turn, in degrees a second.
    static constexpr float TURN_RATE = 24;

    static void Register(const Tuning& tuning);
};

}  // namespace wl
