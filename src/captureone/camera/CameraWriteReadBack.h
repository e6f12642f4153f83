#pragma once

namespace lumora {

namespace platform {
class Clock;
}

// How a camera write is made and checked. The strip's single-value change, the saved-settings
// apply and the Set recall write the same way and differ only in these.
struct CameraWriteReadBack {
    // What a field Capture One refuses means for the write.
    enum class Refusal {
        // The script stops at the first refused field and the write fails with its text,
        // unread.
        endsTheWrite,
        // The script tries every field and the others are read back, since they may have
        // taken; the refusal stays the failure only while some field still differs.
        isReadBack,
    };
    // Which reading the result carries when no read-back matched.
    enum class Kept {
        // The last read that returned settings.
        lastReturned,
        // The last read, even when it returned nothing: the values as they stand now.
        lastRead,
    };

    // Reads after the write; below 1 none, and the write stands unverified.
    int reads = 0;
    // Between reads, raised to at least 0.02 s; the first read follows the write at once.
    double delay = 0;
    // Of the write script.
    double timeout = 4.5;
    Refusal refusal = Refusal::endsTheWrite;
    Kept kept = Kept::lastReturned;
    // The clock the waits between reads sleep on; none: the bridge's own.
    platform::Clock* clock = nullptr;
};

}  // namespace lumora
