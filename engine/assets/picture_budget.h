#pragma once
// The memory all pictures from outside the application's resources (a season's downloads) may
// take at once, decoded. Each picture is bounded by its header already; this bounds them
// together, so a season of pictures each at the largest size cannot fill the device's memory.
// The application's own resources are not counted: their sizes are known when they are shipped.
#include <cstddef>

namespace yume {

// Used on the main thread, where pictures are made and let go.
class PictureBudget {
public:
    // The decoded bytes held at once. A picture is held twice while it is handed to the
    // graphics card (its decoded pixels and the card's copy), so this keeps the memory such
    // pictures take within twice as much: 64 MB.
    static constexpr size_t kDefaultLimit = size_t{32} << 20;

    static PictureBudget& shared();

    // Takes `bytes` from what is left; false, taking nothing, when they do not fit.
    bool take(size_t bytes);
    void giveBack(size_t bytes);
    size_t held() const { return _held; }
    size_t limit() const { return _limit; }
    // Tests give smaller budgets.
    void setLimit(size_t bytes) { _limit = bytes; }

private:
    size_t _limit = kDefaultLimit;
    size_t _held = 0;
};

} // namespace yume
