#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The listings of the open sessions and the capture done script setting.
void registerSessionHandlers(ScriptHandlerRegistry& registry);

// Writes into the catalogue of every session what changed in its images since the catalogue
// was last written, so that the sqlite3 tool lists the files, ratings and colour tags the
// scripts report. A catalogue is left as it is until its session has images of its own.
void syncSessionCatalogues(SimulatedCaptureOneState& state);

// Brings the catalogues in step when it goes out of scope, after a change to the state.
class SessionCatalogueSync {
public:
    explicit SessionCatalogueSync(SimulatedCaptureOneState& state) : state_(state) {}
    SessionCatalogueSync(const SessionCatalogueSync&) = delete;
    SessionCatalogueSync& operator=(const SessionCatalogueSync&) = delete;
    ~SessionCatalogueSync() { syncSessionCatalogues(state_); }

private:
    SimulatedCaptureOneState& state_;
};

}  // namespace lumora::sim
