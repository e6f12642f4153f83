// The fast-document batch reply on arbitrary bytes; every snapshot it yields is asked whether it
// may answer a read.

#include <cstdint>
#include <string_view>

#include "captureone/documents/FastDocumentCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    if (const auto batch = lumora::parseFastDocumentBatch(reply)) {
        for (const auto& [documentID, snapshot] : batch->snapshots) {
            snapshot.isUsable();
        }
    }
    return 0;
}
