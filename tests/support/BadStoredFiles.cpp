/*
 * Supplies a list of ways to put something unreadable or malformed where a stored file belongs,
 * for tests to run their readers against. Each entry pairs a label with a function that creates
 * its case at a given path. Those functions use gtest assertions, so a case that cannot be set up
 * fails the running test.
 */
#include "support/BadStoredFiles.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace lumora::testing {

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Binary mode and a std::string keep every byte, an embedded NUL included. The temporary
    // stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

const std::vector<BadStoredFile>& badStoredFiles() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<BadStoredFile> kinds{
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"0 bytes", [](const fs::path& file) { writeBytes(file, ""); }},
        {"a NUL",
         [](const fs::path& file) { writeBytes(file, std::string("{\"1\": \"Al\0pha\"}", 16)); }},
        {"bad UTF-8", [](const fs::path& file) { writeBytes(file, "{\"1\": \"Al\xff\xfepha\"}"); }},
        {"a link to /dev/zero",
         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a socket",
         [](const fs::path& file) {
             const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path is a short fixed array, so a long temporary path fails here instead of
             // being cut off and bound elsewhere.
             ASSERT_LT(file.string().size(), sizeof(address.sun_path));
             std::strncpy(address.sun_path, file.c_str(), sizeof(address.sun_path) - 1);
             // Binding creates the socket's entry in the file system, and the entry stays after
             // the descriptor is closed.
             ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
             ::close(socket);
         }},
        {"over 16 MiB",
         [](const fs::path& file) {
             // The 16,777,216 letters alone reach 16 MiB; the 9 characters of JSON around them
             // push the file over.
             writeBytes(file, "{\"1\": \"" + std::string(16 * 1024 * 1024, 'a') + "\"}");
         }},
        // No store keeps its data as a bare string.
        {"valid JSON of the wrong shape",
         [](const fs::path& file) { writeBytes(file, "\"Alpha\""); }},
        {"truncated JSON", [](const fs::path& file) { writeBytes(file, "{\"1\": \"Alp"); }},
    };
    return kinds;
}

}  // namespace lumora::testing
