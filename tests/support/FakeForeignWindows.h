#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ForeignWindows.h"
#include "support/TestClock.h"

namespace lumora::platform {

// Other applications' windows for tests, in top-down display coordinates. Windows can refuse
// or clamp sizes, ignore positions and apply writes late or never; waiting for a write and
// slow requests move the TestClock. Events reach the handler only when the test injects them.
class FakeForeignWindows final : public ForeignWindows {
public:
    struct Window {
        ForeignWindowId id = 0;
        ForeignWindowInfo info;
        Rect frame;
        // The application keeps this size whatever is asked.
        std::optional<Size> fixedSize;
        // Sizes below this are raised to it.
        std::optional<Size> minimumSize;
        // Sizes are rounded down to whole steps of this, as a terminal keeps to character cells.
        std::optional<Size> sizeStep;
        bool ignoresPosition = false;
        // Writes take effect this many seconds later; none: they never do.
        std::optional<double> writeDelay = 0;
        bool watchable = true;
        // While `info.maximized`, sizes and positions are ignored, as window managers do; ending
        // it puts the window here, and maximising it again puts it back where it was.
        std::optional<Rect> restoredFrame;
    };

    explicit FakeForeignWindows(TestClock& clock) : clock_(clock) {}

    bool connect(EventHandler onEvent) override;
    void disconnect() override;
    std::vector<ForeignApplication> applications() const override;
    std::vector<ForeignWindowId> windows(std::int32_t processID) const override;
    std::optional<ForeignWindowId> activeWindow(std::int32_t processID) const override;
    std::optional<ForeignWindowInfo> describe(ForeignWindowId window) const override;
    std::optional<Rect> frame(ForeignWindowId window) const override;
    bool setSize(ForeignWindowId window, Size size) override;
    bool setPosition(ForeignWindowId window, Point origin) override;
    bool setMaximized(ForeignWindowId window, bool maximized) override;
    bool awaitConfigured(ForeignWindowId window, double timeoutSeconds) override;
    bool watchWindow(ForeignWindowId window) override;
    bool isMouseButtonPressed() const override;

    // ---- Test controls
    void addApplication(ForeignApplication application);
    void addWindow(Window window);
    void removeApplication(std::int32_t processID);
    // A change the user or the application makes.
    void moveWindow(ForeignWindowId window, Rect frame);
    Window& window(ForeignWindowId window);
    void setActiveWindow(std::int32_t processID, std::optional<ForeignWindowId> window);
    void setMouseButtonPressed(bool pressed);
    // Every request takes this long, as with an application that answers slowly.
    void setRequestLatency(double seconds);
    void setConnectable(bool connectable);
    // Delivers the event as the window system would, when connected.
    void inject(const ForeignWindowEvent& event);

    bool isConnected() const;
    // Size and position requests, in order.
    std::size_t writeCount() const;
    std::size_t watchCount(ForeignWindowId window) const;

private:
    struct PendingWrite {
        ForeignWindowId window;
        double due;
        std::optional<Size> size;
        std::optional<Point> origin;
    };

    void request() const;
    void applyDueWrites() const;
    void apply(const PendingWrite& write) const;
    void write(ForeignWindowId window, std::optional<Size> size, std::optional<Point> origin);

    TestClock& clock_;
    mutable std::recursive_mutex mutex_;
    std::vector<ForeignApplication> applications_;
    mutable std::map<ForeignWindowId, Window> windows_;
    std::vector<ForeignWindowId> order_;
    std::map<std::int32_t, ForeignWindowId> activeWindows_;
    mutable std::vector<PendingWrite> pending_;
    std::map<ForeignWindowId, std::size_t> watches_;
    EventHandler handler_;
    bool connected_ = false;
    bool connectable_ = true;
    bool mousePressed_ = false;
    double latency_ = 0;
    std::size_t writes_ = 0;
};

}  // namespace lumora::platform
