#pragma once

#include <filesystem>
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
// measurements of the notes popover, by storage slot. Every edit is stored at once, starting
// from what the file holds: both strips and the phone write these files, and an edit changes
// only the Sets it names.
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
    // Several Sets' texts in one write each, as the phone sends them: every given Set's entry
    // is replaced by the same rules (measurements whose two texts are blank drop it).
    void storeNames(const SlotMap<std::string>& names);
    void storeNotes(const SlotMap<std::string>& notes);
    void storeMeasurements(const SlotMap<SetNotesMeasurements>& measurements);
    // A view's write: announced, changed or not.
    void setSetNotesPopoverOpen(bool open);

    // Drops the Set's name, notes and measurements from their three files.
    void removeSetTexts(int slot);
    // Every Set's texts dropped and the files written.
    void clearAll();
    // Takes the texts another strip or the mobile helper wrote.
    void reload();
    // The same for one written file; false when the file is none of the three.
    bool reloadFile(const std::filesystem::path& file);
    // Shows the given texts; the files are written by writeFiles.
    void replace(SlotMap<std::string> names, SlotMap<std::string> notes,
                 SlotMap<SetNotesMeasurements> measurements);
    void writeFiles();

private:
    // What the two measurement setters share: one of the two replaced, the other kept.
    void setMeasurement(std::string SetNotesMeasurements::*field, const std::string& text,
                        int slot);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    SetTextsState state_;
};

}  // namespace lumora
