#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::log {

struct Entry {
    std::chrono::system_clock::time_point time;
    std::string text;
};

// Writes one diagnostic line to standard output and keeps it in the in-memory ring that the
// bug report reads. Safe from any thread.
void line(std::string_view text);

// Entries no older than the window (60 minutes for the bug report), oldest first.
std::vector<Entry> recentEntries(std::chrono::minutes window = std::chrono::minutes{60});

// Tests keep their output quiet and start from an empty ring.
void setEchoToStandardOutput(bool echo);
void clearForTests();

}  // namespace lumora::log
