#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "references/ReferenceDragFolder.h"

namespace lumora {

class DockViewModel;

// What every strip of one running program shares: who is driving Capture One for a Set
// recall or an Adjust apply right now, and the identifier of this run. The app makes one and
// hands it to each view model. The owners are weak: a closed strip's claim lapses by itself.
class WorkspaceProcessState {
public:
    // A view model's lifeline: owners hold it weakly.
    using Lifeline = std::shared_ptr<DockViewModel*>;

    // The owner while it is alive; null otherwise. Main thread only.
    DockViewModel* activeSetRecallOwner() const { return live(setRecallOwner_); }
    DockViewModel* activeAdjustmentApplyOwner() const { return live(adjustmentApplyOwner_); }
    void setActiveSetRecallOwner(const Lifeline& owner) { setRecallOwner_ = owner; }
    void setActiveAdjustmentApplyOwner(const Lifeline& owner) { adjustmentApplyOwner_ = owner; }
    // Clears the claim only when it still names this view model.
    void releaseSetRecallOwner(const DockViewModel* owner);
    void releaseAdjustmentApplyOwner(const DockViewModel* owner);

    // The text form of a UUID made on first use; the same for the whole run.
    const std::string& launchIdentifier() const;

    // The one private folder of the run for reference files dragged out of a strip; removed
    // when the process state goes away at quit.
    ReferenceDragFolder& referenceDragFolder() { return referenceDragFolder_; }

private:
    static DockViewModel* live(const std::weak_ptr<DockViewModel*>& owner);

    std::weak_ptr<DockViewModel*> setRecallOwner_;
    std::weak_ptr<DockViewModel*> adjustmentApplyOwner_;
    mutable std::once_flag launchIdentifierOnce_;
    mutable std::string launchIdentifier_;
    ReferenceDragFolder referenceDragFolder_;
};

}  // namespace lumora
