/*
 * Supplies the placeholder summary, the compact totals text and the comparison for a session's
 * folder counts.
 */
#include "model/SessionFolderSummary.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "model/detail/EquivalentValues.h"
#include "text/Text.h"

namespace lumora {

const SessionFolderSummary& SessionFolderSummary::empty() {
    // Built once on first use; every caller shares the same constant object.
    static const SessionFolderSummary summary = [] {
        SessionFolderSummary noSession;
        noSession.sessionName = "No Session";
        return noSession;
    }();
    return summary;
}

std::string SessionFolderSummary::compactTotalsText() const {
    // Widening the first operand makes both additions run in 64 bits.
    const std::int64_t images =
        std::int64_t(capture.imageCount) + selects.imageCount + output.imageCount;
    // A measured size wins even when it is 0; the sum of capture and output stands in only when
    // none was measured. A negative result is shown as 0.
    const std::int64_t bytes =
        std::max<std::int64_t>(sessionByteCount.value_or(capture.byteCount + output.byteCount), 0);
    // Gigabytes are decimal: 12,340,000,000 bytes read "12.34 GB".
    return text::groupedCount(images) + " img\n" + fmt::format("{:.2f} GB", double(bytes) / 1e9);
}

bool SessionFolderSummary::operator==(const SessionFolderSummary& other) const {
    return detail::equivalentFields(
        std::tie(sessionName, capturePath, selectsPath, outputPath, capture, selects, output,
                 sessionByteCount, selectInventory, documentFolderPath, captureOneCapturePath),
        std::tie(other.sessionName, other.capturePath, other.selectsPath, other.outputPath,
                 other.capture, other.selects, other.output, other.sessionByteCount,
                 other.selectInventory, other.documentFolderPath, other.captureOneCapturePath));
}

}  // namespace lumora
