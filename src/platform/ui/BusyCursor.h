#pragma once

namespace veq::ui {

// The hourglass pointer as one busy state that does not stack: showing it twice and restoring it
// once gives the normal pointer back, as the old screen pointer did.
void showHourglass();
void restorePointer();
bool hourglassShown();

// Shows the hourglass for a scope and restores the pointer when the scope ends.
class BusyCursor {
public:
    BusyCursor() { showHourglass(); }
    ~BusyCursor() { restorePointer(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace veq::ui
