/*
 * Saves contacts as a new vCard file in one folder. requestAccess checks the folder and makes it
 * when it is missing, so it comes before save. save takes an unused name from freeFileName and
 * hands the text from vCardText to writeFileAtomically.
 */
#include "platform/linux/VCardContactsStore.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/AtomicFile.h"
#include "platform/linux/VCardText.h"

namespace lumora::platform {

VCardContactsStore::VCardContactsStore(std::filesystem::path folder, const Clock& clock,
                                       std::filesystem::path home)
    : folder_(std::move(folder)), clock_(clock), home_(std::move(home)) {}

std::string VCardContactsStore::destinationName() const {
    if (!home_.empty()) {
        // The comparison is purely textual, so neither path has to exist. With home /home/a, the
        // folder /home/a/Contacts gives "~/Contacts", while /home/b gives "../b" and is shown in
        // full.
        const auto inHome = folder_.lexically_normal().lexically_relative(home_.lexically_normal());
        if (!inHome.empty() && *inHome.begin() != "..") {
            return inHome == "." ? "~" : "~/" + inHome.string();
        }
    }
    return folder_.string();
}

std::expected<bool, std::string> VCardContactsStore::requestAccess() {
    std::error_code error;
    if (!std::filesystem::is_directory(folder_, error)) {
        std::filesystem::create_directories(folder_.parent_path(), error);
        // mkdir sets the private mode as it creates, and the second look accepts a folder that
        // something else made in the meantime.
        if (::mkdir(folder_.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder_, error)) {
            return false;
        }
    }
    return ::access(folder_.c_str(), W_OK | X_OK) == 0;
}

std::expected<void, std::string> VCardContactsStore::save(const std::vector<NewContact>& contacts) {
    const std::filesystem::path file = freeFileName();
    auto written = writeFileAtomically(file, vCardText(contacts));
    if (!written) {
        return std::unexpected("The contacts could not be saved: " + written.error());
    }
    return {};
}

std::filesystem::path VCardContactsStore::freeFileName() const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock_.now());
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder_ / fmt::format("Lumora Contacts {}.vcf", stamp);
    std::error_code error;
    // A second save within the same second gets " 2" after the stamp, a third " 3". A failed
    // lookup counts as not existing and ends the loop.
    for (int number = 2; std::filesystem::exists(file, error); ++number) {
        file = folder_ / fmt::format("Lumora Contacts {} {}.vcf", stamp, number);
    }
    return file;
}

}  // namespace lumora::platform
