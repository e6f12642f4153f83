#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumora::testing {

// Something at a stored file's name that its reader cannot take: a FIFO, 0 bytes, a NUL, bad
// UTF-8, a link to /dev/zero, a socket, a file over 16 MiB, valid JSON of the wrong shape and
// JSON cut short. Each places itself at the given path (its folder exists).
struct BadStoredFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> place;
};

const std::vector<BadStoredFile>& badStoredFiles();

}  // namespace lumora::testing
