#include "platform/linux/LinuxWorkspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/PercentEncoding.h"

namespace lumora::platform {

namespace {

constexpr double openTimeout = 10;
constexpr double showItemsTimeout = 5;

std::filesystem::path absolutePath(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal();
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(ProcessRunner& processRunner)
    : LinuxWorkspace(processRunner, Tools{}) {}

LinuxWorkspace::LinuxWorkspace(ProcessRunner& processRunner, Tools tools)
    : processRunner_(processRunner), clock_(systemClock_), tools_(std::move(tools)) {}

LinuxWorkspace::LinuxWorkspace(ProcessRunner& processRunner, const Clock& clock, Tools tools)
    : processRunner_(processRunner), clock_(clock), tools_(std::move(tools)) {}

std::string LinuxWorkspace::fileURI(const std::filesystem::path& path) {
    return "file://" + percentEncoded(absolutePath(path).string(), "/");
}

bool LinuxWorkspace::openURL(std::string_view url) {
    // Only a URL with a scheme: anything else could be read as an option or a local path.
    const auto colon = url.find(':');
    if (url.empty() || colon == std::string_view::npos || colon == 0 || url.front() == '-') {
        return false;
    }
    return open(std::string(url));
}

bool LinuxWorkspace::openFile(const std::filesystem::path& file) {
    if (file.empty()) {
        return false;
    }
    // Absolute, so that a name beginning with "-" is never taken for an option.
    return open(absolutePath(file).string());
}

bool LinuxWorkspace::revealInFileManager(const std::vector<std::filesystem::path>& items) {
    if (items.empty()) {
        return false;
    }
    std::string uriList = "[";
    for (std::size_t index = 0; index < items.size(); ++index) {
        uriList += (index > 0 ? ", '" : "'") + fileURI(items[index]) + "'";
    }
    uriList += "]";
    auto shown = processRunner_.run(tools_.gdbus,
                                    {"call", "--session", "--dest", "org.freedesktop.FileManager1",
                                     "--object-path", "/org/freedesktop/FileManager1", "--method",
                                     "org.freedesktop.FileManager1.ShowItems", uriList, "''"},
                                    {}, ProcessRunner::standardOutputLimit, showItemsTimeout);
    if (shown && shown->succeeded()) {
        return true;
    }
    // No file manager on the bus answers: open the folder that holds the first item.
    return open(absolutePath(items.front()).parent_path().string());
}

bool LinuxWorkspace::open(const std::string& target) {
    // xdg-open hands the target to an application that may outlive it; the shell points its
    // outputs at /dev/null first, so that application does not keep our pipes open. The target
    // is a positional parameter and never part of the command text.
    auto result = processRunner_.run(
        tools_.shell,
        {"-c", "exec \"$0\" \"$1\" </dev/null >/dev/null 2>&1", tools_.xdgOpen.string(), target},
        {}, ProcessRunner::standardOutputLimit, openTimeout);
    return result && result->succeeded();
}

std::vector<RunningApplication> LinuxWorkspace::systemApplications() const {
    const auto keptListing = [this] {
        std::lock_guard lock(listingMutex_);
        return listing_ && clock_.uptime() - listedAt_ < listingLifetime ? listing_ : nullptr;
    };
    // Copied outside the lock: the kept listing is never changed, only replaced.
    if (const auto kept = keptListing()) {
        return *kept;
    }
    std::lock_guard reading(readingMutex_);
    // Another caller may have read /proc while this one waited.
    if (const auto kept = keptListing()) {
        return *kept;
    }
    auto applications = readProcesses();
    {
        std::lock_guard lock(listingMutex_);
        listing_ = std::make_shared<const std::vector<RunningApplication>>(applications);
        listedAt_ = clock_.uptime();
    }
    // /proc has no launch event to wait for: what a reading finds new has launched since the
    // one before. The listing is kept first, so an observer that lists again gets this one.
    announceLaunchesSinceLastListing(applications);
    return applications;
}

std::vector<RunningApplication> LinuxWorkspace::readProcesses() const {
    // Plain descriptor calls relative to the open /proc: a listing is read every couple of
    // seconds while the Lock polls, and a stream and a whole path per process cost more than
    // the reading itself.
    std::vector<RunningApplication> applications;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir(tools_.procRoot.c_str()), ::closedir);
    if (!proc) {
        return applications;
    }
    const int procFolder = ::dirfd(proc.get());
    const uid_t user = ::getuid();
    while (const dirent* entry = ::readdir(proc.get())) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        std::int32_t processID = 0;
        const auto parsed = std::from_chars(name.data(), name.data() + name.size(), processID);
        if (parsed.ec != std::errc{}) {
            continue;
        }
        struct stat status {};
        if (::fstatat(procFolder, entry->d_name, &status, 0) != 0 || status.st_uid != user) {
            continue;
        }
        const std::string commPath = std::string(name) + "/comm";
        const int comm = ::openat(procFolder, commPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (comm < 0) {
            continue;
        }
        char buffer[256];
        const ssize_t length = ::read(comm, buffer, sizeof buffer);
        ::close(comm);
        const std::string_view contents(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
        const std::string_view processName = contents.substr(0, contents.find('\n'));
        if (processName.empty()) {
            continue;
        }
        applications.push_back(RunningApplication{
            .localizedName = std::string(processName),
            .processID = processID,
        });
    }
    return applications;
}

bool LinuxWorkspace::activateSystemApplication(std::int32_t) {
    // Raising another application's window belongs to the X11 window seam, not to this one.
    return false;
}

}  // namespace lumora::platform
