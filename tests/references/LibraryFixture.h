#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/Uuid.h"
#include "platform/Log.h"
#include "references/LibraryPaths.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::testing {

// A library root in a fresh folder, virtual time, and identities counted up from 1 so that
// stored names and entries are predictable.
class LibraryFixture : public ::testing::Test {
protected:
    LibraryFixture() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
    }

    const std::filesystem::path& root() const { return folder_.path(); }
    platform::TestClock& clock() { return clock_; }

    UuidSource uuids() {
        return [this] { return countedUuid(++issued_); };
    }
    static Uuid countedUuid(int number) {
        return *Uuid::parse(fmt::format("00000000-0000-4000-8000-{:012d}", number));
    }

    // A file outside the library, handed in as a drop would.
    std::filesystem::path outsideFile(const std::string& name, const std::string& bytes = "data") {
        const auto file = outside_.path() / name;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, bytes);
        return file;
    }
    const std::filesystem::path& outsideFolder() const { return outside_.path(); }

    static std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }

private:
    TemporaryDirectory folder_;
    TemporaryDirectory outside_;
    platform::TestClock clock_;
    int issued_ = 0;
};

}  // namespace lumora::testing
