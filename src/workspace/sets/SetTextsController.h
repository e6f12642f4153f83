#pragma once

#include <string>

#include "model/SetNotesMeasurements.h"
#include "model/SlotMap.h"

namespace lumora {

class OrvoStorage;
class WorkspaceContext;

struct SetTextsState {
    SlotMap<std::string> setNames;
    SlotMap<std::string> setNotes;
    SlotMap<SetNotesMeasurements> setNotesMeasurements;
    bool isSetNotesPopoverOpen = false;
};

// What a Set is called and what is noted for it: its name, its notes and the two
// measurements of the notes popover, by storage slot. Every edit is stored at once.
class SetTextsController {
public:
    // Reads the three files.
    SetTextsController(const WorkspaceContext& context, OrvoStorage& storage);

    const SetTextsState& state() const { return state_; }

    // Blank texts drop the Set's entry; texts are kept as typed. Slots outside 1...100 are
    // ignored.
    void setName(const std::string& name, int slot);
    void setNotes(const std::string& notes, int slot);
    void setCameraHeight(const std::string& height, int slot);
    void setDistanceToSubject(const std::string& distance, int slot);
    // A view's write: announced, changed or not.
    void setSetNotesPopoverOpen(bool open);

    bool hasTexts(int slot) const;
    // Drops the Set's name, notes and measurements and writes their three files.
    void removeSetTexts(int slot);
    // Every Set's texts dropped and the files written.
    void clearAll();
    // Takes the texts another strip or the mobile helper wrote.
    void reload();
    // Shows the given texts; the files are written by writeFiles.
    void replace(SlotMap<std::string> names, SlotMap<std::string> notes,
                 SlotMap<SetNotesMeasurements> measurements);
    void writeFiles();

private:
    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    SetTextsState state_;
};

}  // namespace lumora
