// Every stored record's decoder on arbitrary bytes; a record that decodes must also decode from
// the bytes it encodes to, since those are what the next start reads.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/CaptureOneAdjustState.h"
#include "model/FolderConfig.h"
#include "model/HelperDeviceAuthorization.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/OrvoLightSettingsTable.h"
#include "model/OrvoSavedProfile.h"
#include "model/OrvoSettings.h"
#include "model/SavedPreset.h"
#include "model/StoredJson.h"

namespace {

// Bytes that do not decode end here without failing. For those that do, only the second decode's
// success is checked, not that both records are equal, so a decoder may normalise values without
// tripping this.
template <typename Record>
void decodeAndReencode(std::string_view bytes) {
    const auto decoded = lumora::decodeStored<Record>(bytes);
    if (decoded && !lumora::decodeStored<Record>(lumora::encodeStoredValue(*decoded))) {
        std::abort();
    }
}

}  // namespace

// The same bytes go to every decoder whatever record they were shaped for, so one corpus file for
// a single type also tests how the others reject it. A stored record type added to the program
// needs its own line here to be covered.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace lumora;
    decodeAndReencode<OrvoSettings>(bytes);
    decodeAndReencode<OrvoSavedProfile>(bytes);
    decodeAndReencode<OrvoLightSettingsTable>(bytes);
    decodeAndReencode<CaptureOneAdjustState>(bytes);
    decodeAndReencode<FolderConfig>(bytes);
    decodeAndReencode<SlotMap<std::string>>(bytes);
    decodeAndReencode<SlotMap<SetNotesMeasurements>>(bytes);
    decodeAndReencode<SlotMap<CameraAssignment>>(bytes);
    decodeAndReencode<SlotMap<CaptureOneSessionAssignment>>(bytes);
    decodeAndReencode<std::map<std::string, SavedPreset>>(bytes);
    decodeAndReencode<std::vector<OrvoHelperCameraSettingsPreset>>(bytes);
    decodeAndReencode<std::vector<StoredHelperDeviceAuthorization>>(bytes);
    // This type is only decoded. The round trip above is made with the stored form of the
    // authorization.
    decodeStored<std::vector<HelperDeviceAuthorization>>(bytes);
    return 0;
}
