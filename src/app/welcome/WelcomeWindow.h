#pragma once

namespace lumora {

// The guide's window as its controller drives it. The window asks the controller before it
// closes on a close request (close button, Close command) and closes only when told to.
class WelcomeWindow {
public:
    virtual ~WelcomeWindow() = default;
    // Shows the window, makes it key and brings it to the front.
    virtual void show() = 0;
    // Takes the window off the screen; it stays as it is for the next show.
    virtual void orderOut() = 0;
    // Closes the window without asking the controller again.
    virtual void close() = 0;
};

}  // namespace lumora
