/*
 * Collects the timed events of one bracket run in memory and turns them into a JSON report. reset
 * starts a run, append adds events in the order they happen, and writeReport hands the text to the
 * injected writer or saves it itself.
 */
#include "capture/CaptureWorkflowDiagnostics.h"

#include <system_error>

#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace lumora {

std::filesystem::path CaptureWorkflowDiagnostics::reportPath(
    const std::filesystem::path& storageRoot) {
    return storageRoot / "logs" / "capture-mode-latest.json";
}

// Without this the events of the previous run would appear under the new mode.
void CaptureWorkflowDiagnostics::reset(std::string mode) {
    mode_ = std::move(mode);
    events_.clear();
}

void CaptureWorkflowDiagnostics::append(std::string phase, double seconds,
                                        std::optional<std::string> detail) {
    events_.push_back({std::move(phase), seconds, std::move(detail)});
}

std::string CaptureWorkflowDiagnostics::reportText(const std::string& mode, Date date,
                                                   const std::vector<Event>& events) {
    Json reported = Json::array();
    // Skips the oldest events above the limit: with 620 events the report starts at index 120 and
    // holds the last 500.
    const std::size_t first =
        events.size() > reportedEventLimit ? events.size() - reportedEventLimit : 0;
    for (std::size_t index = first; index < events.size(); ++index) {
        Json event = Json::object();
        event["phase"] = events[index].phase;
        event["seconds"] = events[index].seconds;
        // An event without a detail gets no such key, rather than a null.
        if (events[index].detail) {
            event["detail"] = *events[index].detail;
        }
        reported.push_back(std::move(event));
    }
    Json report = Json::object();
    report["mode"] = mode;
    report["date"] = iso8601String(date);
    report["events"] = std::move(reported);
    return encodeStored(report);
}

void CaptureWorkflowDiagnostics::writeReport() const {
    if (!url_) {
        return;
    }
    // A given writer takes over completely: no folder is created and no failure is logged here.
    if (writer_) {
        writer_(*url_, reportText(mode_, clock_.now(), events_));
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(url_->parent_path(), error);
    if (error) {
        log::line("Capture-mode timing report could not be saved: " + error.message());
        return;
    }
    const auto written =
        platform::writeFileAtomically(*url_, reportText(mode_, clock_.now(), events_));
    if (!written) {
        log::line("Capture-mode timing report could not be saved: " + written.error());
    }
}

}  // namespace lumora
