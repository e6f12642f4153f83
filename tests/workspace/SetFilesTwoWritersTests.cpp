#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "workspace/mobile/HelperDispatchFixture.h"

// Vura Zezarud as a studio runs it: two strips, each showing its own Sets, and a phone served by
// the first. Every writer's edit of a Set's texts or light table must survive the next edit of
// the same file by another writer, on disk and in the strip that shows the Set.

namespace lumora::testing {
namespace {

enum class Writer { firstStrip, secondStrip, phone };

struct Edit {
    Writer writer;
    int set;
    std::string text;
};

struct EditOrder {
    const char* name;
    Edit first;
    Edit second;
};

// Cases show by name in test listings and failures.
void PrintTo(const EditOrder& order, std::ostream* out) {
    *out << order.name;
}

class TwoWritersFixture : public HelperDispatchFixture {
protected:
    // Sets 1 and 3 in the first strip's workspace, 2 and 4 in the second's; the phone has Control
    // access through the first strip; both strips poll.
    void openStripsAndPhone() {
        auto [one, two] = openBothStrips(true);
        firstStrip = &one;
        secondStrip = &two;
        approveDevices(one);
        one.polling().startPolling();
        two.polling().startPolling();
        drain();
    }

    DockViewModel& strip(Writer writer) const {
        return writer == Writer::secondStrip ? *secondStrip : *firstStrip;
    }
    // The strip whose workspace lists the Set.
    DockViewModel& stripShowing(int set) const { return set % 2 == 0 ? *secondStrip : *firstStrip; }

    // The phone asks the first strip for the Set's snapshot, edits its copy and sends it back.
    void phoneEdits(int set, const std::function<void(OrvoHelperSnapshot&)>& change) {
        auto ask = request(OrvoHelperCommand::snapshot);
        ask.setSlot = set;
        const auto reply = send(*firstStrip, ask);
        ASSERT_TRUE(reply.snapshot.has_value());
        auto edited = *reply.snapshot;
        change(edited);
        auto sendBack = request(OrvoHelperCommand::applySnapshot);
        sendBack.snapshot = std::move(edited);
        EXPECT_TRUE(send(*firstStrip, sendBack).success);
    }

    DockViewModel* firstStrip = nullptr;
    DockViewModel* secondStrip = nullptr;
};

const EditOrder editOrders[] = {
    {"StripThenStrip",
     {Writer::firstStrip, 1, "from strip 1"},
     {Writer::secondStrip, 2, "from strip 2"}},
    {"PhoneThenStrip",
     {Writer::phone, 2, "from the phone"},
     {Writer::secondStrip, 4, "from strip 2"}},
    {"StripThenPhone",
     {Writer::secondStrip, 4, "from strip 2"},
     {Writer::phone, 2, "from the phone"}},
};

// One of the three Set text files, as each writer edits it and as it reads back.
struct SetTextFile {
    const char* name;
    std::function<void(DockViewModel&, int set, const std::string&)> stripEdit;
    std::function<void(OrvoHelperSetSlot&, const std::string&)> phoneEdit;
    std::function<std::optional<std::string>(const SetTextsState&, int set)> shown;
    std::function<std::optional<std::string>(OrvoStorage&, int set)> stored;
};

void PrintTo(const SetTextFile& file, std::ostream* out) {
    *out << file.name;
}

template <typename Value, typename Read>
std::optional<std::string> entryText(const SlotMap<Value>& map, int set, Read read) {
    const auto found = map.find(set);
    return found == map.end() ? std::nullopt : std::optional(read(found->second));
}

const auto plainText = [](const std::string& text) { return text; };
const auto cameraHeightOf = [](const SetNotesMeasurements& entry) { return entry.cameraHeight; };

const SetTextFile setTextFiles[] = {
    {"SetNames",
     [](DockViewModel& model, int set, const std::string& text) {
         model.setTexts().setName(text, set);
     },
     [](OrvoHelperSetSlot& entry, const std::string& text) { entry.name = text; },
     [](const SetTextsState& texts, int set) { return entryText(texts.setNames, set, plainText); },
     [](OrvoStorage& store, int set) { return entryText(store.loadSetNames(), set, plainText); }},
    {"SetNotes",
     [](DockViewModel& model, int set, const std::string& text) {
         model.setTexts().setNotes(text, set);
     },
     [](OrvoHelperSetSlot& entry, const std::string& text) { entry.notes = text; },
     [](const SetTextsState& texts, int set) { return entryText(texts.setNotes, set, plainText); },
     [](OrvoStorage& store, int set) { return entryText(store.loadSetNotes(), set, plainText); }},
    {"SetNotesMeasurements",
     [](DockViewModel& model, int set, const std::string& text) {
         model.setTexts().setCameraHeight(text, set);
     },
     [](OrvoHelperSetSlot& entry, const std::string& text) { entry.cameraHeight = text; },
     [](const SetTextsState& texts, int set) {
         return entryText(texts.setNotesMeasurements, set, cameraHeightOf);
     },
     [](OrvoStorage& store, int set) {
         return entryText(store.loadSetNotesMeasurements(), set, cameraHeightOf);
     }},
};

class SetTextsTwoWritersTest
    : public TwoWritersFixture,
      public ::testing::WithParamInterface<std::tuple<SetTextFile, EditOrder>> {
protected:
    void make(const SetTextFile& file, const Edit& edit) {
        if (edit.writer != Writer::phone) {
            file.stripEdit(strip(edit.writer), edit.set, edit.text);
            drain();
            return;
        }
        phoneEdits(edit.set, [&](OrvoHelperSnapshot& snapshot) {
            for (auto& entry : snapshot.sets) {
                if (entry.slot == edit.set) {
                    file.phoneEdit(entry, edit.text);
                }
            }
        });
    }
};

TEST_P(SetTextsTwoWritersTest, TheSecondEditKeepsTheFirst) {
    const auto& [file, order] = GetParam();
    openStripsAndPhone();

    make(file, order.first);
    make(file, order.second);

    for (const auto& edit : {order.first, order.second}) {
        SCOPED_TRACE(edit.text);
        EXPECT_EQ(file.stored(storage(), edit.set), edit.text);
        EXPECT_EQ(file.shown(firstStrip->setTexts().state(), edit.set), edit.text);
        EXPECT_EQ(file.shown(secondStrip->setTexts().state(), edit.set), edit.text);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileAndOrder, SetTextsTwoWritersTest,
                         ::testing::Combine(::testing::ValuesIn(setTextFiles),
                                            ::testing::ValuesIn(editOrders)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// A Set's light table: the first edit sets row A's power, the second its meter.
class LightTablesTwoWritersTest : public TwoWritersFixture,
                                  public ::testing::WithParamInterface<EditOrder> {
protected:
    void make(const Edit& edit, LightSettingsField field) {
        if (edit.writer != Writer::phone) {
            auto& lightTable = strip(edit.writer).lightTable();
            ASSERT_EQ(stripShowing(edit.set).sets().selectedSetSlot(), edit.set);
            lightTable.setLightGroupValue(
                edit.text, lightTable.state().lightSettingsTable.groups[0].id, field);
            drain();
            return;
        }
        phoneEdits(edit.set, [&](OrvoHelperSnapshot& snapshot) {
            auto& row = snapshot.lightGroups.at(0);
            (field == LightSettingsField::power ? row.power : row.meter) = edit.text;
        });
    }

    static std::string cell(const OrvoLightSettingsTable& table, LightSettingsField field) {
        const auto& row = table.groups.at(0);
        return field == LightSettingsField::power ? row.power : row.meter;
    }
};

TEST_P(LightTablesTwoWritersTest, TheSecondEditKeepsTheFirst) {
    const auto& order = GetParam();
    openStripsAndPhone();

    make(order.first, LightSettingsField::power);
    make(order.second, LightSettingsField::meter);

    for (const auto& [edit, field] : {std::pair{order.first, LightSettingsField::power},
                                      std::pair{order.second, LightSettingsField::meter}}) {
        SCOPED_TRACE(edit.text);
        const auto stored = storage().loadLightSettingsTable(edit.set);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(cell(*stored, field), edit.text);
        auto& shows = stripShowing(edit.set);
        ASSERT_EQ(shows.sets().selectedSetSlot(), edit.set);
        EXPECT_EQ(cell(shows.lightTable().state().lightSettingsTable, field), edit.text);
    }
}

// Each strip shows one Set, the first strip Set 1 and the second Set 2: two strips never show
// the same Set, so only the phone writes a table another strip shows.
const EditOrder lightTableOrders[] = {
    {"StripThenStrip",
     {Writer::firstStrip, 1, "strip 1 power"},
     {Writer::secondStrip, 2, "strip 2 meter"}},
    {"PhoneThenStrip",
     {Writer::phone, 2, "phone power"},
     {Writer::secondStrip, 2, "strip 2 meter"}},
    {"StripThenPhone",
     {Writer::secondStrip, 2, "strip 2 power"},
     {Writer::phone, 2, "phone meter"}},
};

INSTANTIATE_TEST_SUITE_P(EveryOrder, LightTablesTwoWritersTest,
                         ::testing::ValuesIn(lightTableOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// The notes editor stores every keystroke: each costs one write of the notes file, which the
// other strip takes in, and nothing else is written or announced in either strip.
TEST_F(TwoWritersFixture, TypingNotesWritesOnlyTheNotesFileOncePerKeystroke) {
    openStripsAndPhone();
    std::vector<std::string> announced;
    const auto counter = notifications.addObserver(
        std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
        [&](const platform::Notification& notification) {
            announced.push_back(std::filesystem::path(notification.userInfo.at(
                                                          std::string(OrvoStorage::changedFileKey)))
                                    .filename()
                                    .string());
        });

    for (const std::string typed : {"K", "Ke", "Key"}) {
        firstStrip->setTexts().setNotes(typed, 1);
        runLoop.runUntilIdle();
        EXPECT_EQ(secondStrip->setTexts().state().setNotes.at(1), typed);
    }
    firstStrip->setTexts().setNotes("Key", 1);
    runLoop.runUntilIdle();

    EXPECT_EQ(announced, (std::vector<std::string>(3, "setNotes.json")));
}

}  // namespace
}  // namespace lumora::testing
