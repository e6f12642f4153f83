#pragma once

#include <mutex>
#include <vector>

#include "platform/UsbLinkSpeedSource.h"

namespace lumora::platform {

// Test double: hands the trees a test sets, in order, and counts the reads.
class FakeUsbLinkSpeedSource final : public UsbLinkSpeedSource {
public:
    void readRecordTrees(const TreeConsumer& consumer) override;

    void setTrees(std::vector<nlohmann::json> trees);
    int readCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> trees_;
    int readCount_ = 0;
};

}  // namespace lumora::platform
