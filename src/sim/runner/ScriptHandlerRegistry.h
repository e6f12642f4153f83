#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScriptExecutor.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;

// What the simulated application's script runner prints, as the system script runner would:
// the script's result followed by a linefeed, or an error message and a non-zero exit status.
struct SimulatedReply {
    std::string output;
    std::string error;
    int exitStatus = 0;
    // The script did its work but its answer never came: the run reaches its time-out.
    bool unanswered = false;

    // A script that returned this text.
    static SimulatedReply returning(std::string_view result);
    // A script that stopped with an error raised outside any `try` block.
    static SimulatedReply raising(std::string_view message, int errorNumber = -2700);
    // A script that did its work but whose answer was lost.
    static SimulatedReply lost();

    bool operator==(const SimulatedReply&) const = default;
};

// Answers one template from the application's state; called with the state locked.
using ScriptHandler =
    std::function<SimulatedReply(SimulatedCaptureOneState& state, const platform::Script& script)>;

// The templates the simulated application understands, by template name. Each group of
// templates lives in its own file with a `register...Handlers(ScriptHandlerRegistry&)` function
// that SimulatedCaptureOne's constructor calls; every new template of the bridge gets its
// handler in the same change.
class ScriptHandlerRegistry {
public:
    // A name registered twice is a programming error.
    void add(std::string templateName, ScriptHandler handler);
    const ScriptHandler* find(std::string_view templateName) const;
    std::vector<std::string> templateNames() const;

private:
    std::map<std::string, ScriptHandler, std::less<>> handlers_;
};

}  // namespace lumora::sim
