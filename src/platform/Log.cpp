/*
 * Echoes diagnostic lines to standard output and keeps them in one process-wide deque. Writers
 * append at the back and trim from the front under the ring's mutex; readers copy entries out
 * under the same mutex, so their result stays valid while logging goes on. Trimming happens only
 * when a line is written, so an idle ring can still hold entries older than an hour.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace lumora::log {

namespace {

// Entries older than an hour are never read, so the ring drops them as it grows; the count
// cap keeps a chatty hour from holding unbounded memory.
constexpr std::size_t maximumEntries = 20000;

struct Ring {
    std::mutex mutex;
    std::deque<Entry> entries;
    bool echo = true;
};

// Built on first use, so a line logged during static initialization already finds a ready ring.
Ring& ring() {
    static Ring instance;
    return instance;
}

}  // namespace

void line(std::string_view text) {
    auto& shared = ring();
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(shared.mutex);
    if (shared.echo) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    shared.entries.push_back(Entry{now, std::string(text)});
    const auto horizon = now - std::chrono::minutes{60};
    // The entry just pushed carries `now`, so the horizon alone never empties the ring.
    while (!shared.entries.empty() &&
           (shared.entries.size() > maximumEntries || shared.entries.front().time < horizon)) {
        shared.entries.pop_front();
    }
}

std::vector<Entry> recentEntries(std::chrono::minutes window) {
    auto& shared = ring();
    const auto horizon = std::chrono::system_clock::now() - window;
    std::lock_guard lock(shared.mutex);
    std::vector<Entry> result;
    for (const auto& entry : shared.entries) {
        if (entry.time >= horizon) {
            result.push_back(entry);
        }
    }
    return result;
}

void setEchoToStandardOutput(bool echo) {
    auto& shared = ring();
    std::lock_guard lock(shared.mutex);
    shared.echo = echo;
}

void clearForTests() {
    auto& shared = ring();
    std::lock_guard lock(shared.mutex);
    shared.entries.clear();
}

}  // namespace lumora::log
