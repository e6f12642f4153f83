#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "platform/Clock.h"

namespace lumora {

// How long each camera step of the latest bracket run took and how the run ended, written to
// "logs/capture-mode-latest.json" in the storage root at the end of every run. Nothing reads it
// back; it is there for whoever looks into a slow or failed run. Touched only by the running
// bracket's thread.
class CaptureWorkflowDiagnostics final {
public:
    struct Event {
        std::string phase;
        double seconds = 0;
        std::optional<std::string> detail;

        bool operator==(const Event&) const = default;
    };

    // Only the newest events go into the report.
    static constexpr std::size_t reportedEventLimit = 500;

    // Puts the report at the url; called on the bracket's thread.
    using ReportWriter =
        std::function<void(const std::filesystem::path& url, std::string reportText)>;

    // No url writes no report; no writer writes it from the bracket's thread at once.
    CaptureWorkflowDiagnostics(std::optional<std::filesystem::path> url, platform::Clock& clock,
                               ReportWriter writer = {})
        : url_(std::move(url)), clock_(clock), writer_(std::move(writer)) {}

    static std::filesystem::path reportPath(const std::filesystem::path& storageRoot);

    // At the start of each run.
    void reset(std::string mode);
    void append(std::string phase, double seconds, std::optional<std::string> detail = {});
    // On every way out of a run. A failure is logged and changes nothing else.
    void writeReport() const;
    // The stored-file form: pretty-printed, keys sorted, the date in ISO 8601.
    static std::string reportText(const std::string& mode, Date date,
                                  const std::vector<Event>& events);

    const std::string& mode() const { return mode_; }
    const std::vector<Event>& events() const { return events_; }
    const std::optional<std::filesystem::path>& url() const { return url_; }
    platform::Clock& clock() const { return clock_; }

private:
    std::optional<std::filesystem::path> url_;
    platform::Clock& clock_;
    ReportWriter writer_;
    std::string mode_;
    std::vector<Event> events_;
};

}  // namespace lumora
