#pragma once

#include <optional>
#include <string>

#include "model/CaptureOneSessionDescriptor.h"
#include "model/SlotMap.h"

// The texts the Set region and its popovers show that are worth a table of cases: the caption
// of the session button, the Set count of the add row and the notes of the session chooser.
namespace lumora {

// "SELECT\nSESSION" without an assignment. Otherwise the assigned session's display name made
// to wrap only inside a word: each White_Space character becomes a no-break space, and every
// other character but the last is followed by a soft hyphen, so a long name breaks anywhere
// with a hyphen but never at its spaces. Characters are user-perceived ones, kept whole.
std::string sessionButtonTitle(const std::optional<CaptureOneSessionAssignment>& assignment,
                               const std::optional<CaptureOneSessionDescriptor>& descriptor);

// Whether the Set's notes hold more than white space; a Set without notes has none.
bool setHasNotes(const SlotMap<std::string>& setNotes, int setSlot);

// The count clamped to 1...10, " set", and "s" from two Sets on: "1 set", "3 sets", "10 sets".
std::string setCountTitle(int setCount);

// The detail line of a session in the chooser: its folder's name when no workspace holds it
// ("Open Capture One session" without a known folder), "Assigned to this slot" when this
// workspace does, else which workspace does and that choosing it moves it here.
std::string sessionAssignmentNote(const CaptureOneSessionDescriptor& session,
                                  std::optional<int> assignedWorkspace,
                                  std::optional<int> ownAssignmentSlot);

}  // namespace lumora
