#include "platform/linux/BoundedProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace lumora::platform {
namespace {

using Failure = ProcessRunner::Failure;

constexpr auto passInterval = std::chrono::milliseconds(5);
constexpr int readsPerPass = 16;
constexpr std::size_t chunkSize = 16'384;
constexpr double minimumTimeout = 0.01;
constexpr double terminateWait = 0.25;
constexpr double killWait = 0.5;
constexpr auto exitPollInterval = std::chrono::milliseconds(1);

double uptime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string describe(int error) {
    return std::system_category().message(error);
}

// Owns one descriptor; closing twice is harmless, so the final close of every pipe end can
// follow the early closes of some of them. Close errors are of no use here and are ignored.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { close(); }

    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) {
            // Linux releases the descriptor even when close reports EINTR: never retry.
            ::close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor readEnd;
    Descriptor writeEnd;
};

// Both ends are close-on-exec, so no other child started meanwhile inherits them, and both lie
// above the standard descriptors: should this process run with 0, 1 or 2 closed, a pipe end
// there would be overwritten by the child's own redirections before it was duplicated.
std::expected<Pipe, int> makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(errno);
    }
    Pipe pipe{Descriptor(ends[0]), Descriptor(ends[1])};
    for (Descriptor* end : {&pipe.readEnd, &pipe.writeEnd}) {
        if (end->get() <= STDERR_FILENO) {
            const int raised = fcntl(end->get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            if (raised < 0) {
                return std::unexpected(errno);
            }
            *end = Descriptor(raised);
        }
    }
    return pipe;
}

bool setNonBlocking(const Descriptor& descriptor) {
    const int flags = fcntl(descriptor.get(), F_GETFL);
    return flags >= 0 && fcntl(descriptor.get(), F_SETFL, flags | O_NONBLOCK) == 0;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child must start clean whatever this process does with signals: a thread that blocks
// SIGTERM, or an ignored SIGPIPE, would otherwise pass into the child and leave it deaf to the
// terminate request or blind to a closed reader.
int prepareSpawn(SpawnSetup& setup, const Pipe& input, const Pipe& output, const Pipe& error) {
    const std::pair<int, int> redirections[] = {{input.readEnd.get(), STDIN_FILENO},
                                                {output.writeEnd.get(), STDOUT_FILENO},
                                                {error.writeEnd.get(), STDERR_FILENO}};
    for (const auto& [from, to] : redirections) {
        if (const int failed = posix_spawn_file_actions_adddup2(&setup.actions, from, to)) {
            return failed;
        }
    }
    // Close-on-exec covers our own descriptors; this also keeps out any descriptor that other
    // code of the process opened without it.
    if (const int failed =
            posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1)) {
        return failed;
    }
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    if (const int failed = posix_spawnattr_setsigmask(&setup.attributes, &noSignals)) {
        return failed;
    }
    if (const int failed = posix_spawnattr_setsigdefault(&setup.attributes, &allSignals)) {
        return failed;
    }
    return posix_spawnattr_setflags(&setup.attributes,
                                    POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

struct WriteOutcome {
    ssize_t written = -1;
    int error = 0;
};

// Linux has no descriptor flag that turns SIGPIPE into EPIPE for pipes (MSG_NOSIGNAL exists only
// for sockets), and changing the process-wide disposition would reach other threads and
// libraries. So SIGPIPE is blocked in this thread for the one write: a broken pipe then yields
// EPIPE and leaves the thread-directed SIGPIPE pending, which is taken off again with a zero
// timeout sigtimedwait before the old mask returns. A SIGPIPE already pending before the write
// belongs to someone else and is left where it is.
WriteOutcome writeWithoutBrokenPipeSignal(int fd, const char* bytes, std::size_t count) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    WriteOutcome outcome;
    outcome.written = ::write(fd, bytes, count);
    outcome.error = outcome.written < 0 ? errno : 0;

    if (outcome.error == EPIPE && !alreadyPending) {
        const timespec noWait{};
        while (sigtimedwait(&brokenPipe, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return outcome;
}

bool isRetryLater(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Up to readsPerPass reads from one non-blocking stream.
void drainStream(const Descriptor& stream, std::string& collected, bool& atEnd, std::int64_t limit,
                 std::vector<char>& buffer, std::optional<Failure>& failure) {
    for (int attempt = 0; attempt < readsPerPass; ++attempt) {
        const ssize_t count = ::read(stream.get(), buffer.data(), buffer.size());
        if (count > 0) {
            if (static_cast<std::int64_t>(collected.size()) + count > limit) {
                failure = Failure::outputLimitExceeded;
                return;
            }
            collected.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            atEnd = true;
            return;
        } else {
            if (!isRetryLater(errno)) {
                failure = Failure::inputOutput;
            }
            return;
        }
    }
}

// The launched child until it is reaped. Nothing else of the process reaps it, so its process
// identifier stays ours (a zombie at worst) and signals sent to it cannot reach a stranger.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}

    pid_t pid() const { return pid_; }
    bool hasExited() const { return exited_; }
    std::optional<std::int32_t> exitStatus() const { return exitStatus_; }

    // Reaps the child when it has ended, without waiting.
    bool pollExit() {
        if (exited_) {
            return true;
        }
        int status = 0;
        pid_t reaped;
        do {
            reaped = waitpid(pid_, &status, WNOHANG);
        } while (reaped < 0 && errno == EINTR);
        if (reaped == pid_) {
            exited_ = true;
            if (WIFEXITED(status)) {
                exitStatus_ = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                exitStatus_ = WTERMSIG(status);
            }
        } else if (reaped < 0 && errno == ECHILD) {
            // Someone else reaped it (SIGCHLD ignored process-wide): gone, status unknown.
            exited_ = true;
        }
        return exited_;
    }

    bool waitForExit(double seconds) {
        const double until = uptime() + seconds;
        while (!pollExit()) {
            const double remaining = until - uptime();
            if (remaining <= 0) {
                return false;
            }
            std::this_thread::sleep_for(std::min<std::chrono::duration<double>>(
                exitPollInterval, std::chrono::duration<double>(remaining)));
        }
        return true;
    }

    void signal(int number) const {
        if (!exited_) {
            kill(pid_, number);
        }
    }

    // A child still there 0.5 s after SIGKILL is held in the kernel (uninterruptible sleep). The
    // run does not wait for it; a detached thread reaps it whenever the kernel lets it go, so it
    // never lingers as a zombie. Should no thread be available, the wait happens here instead:
    // leaving a child behind is worse than a late return.
    void reapWhenItEnds() {
        if (exited_) {
            return;
        }
        const auto reap = [pid = pid_] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        };
        try {
            std::thread(reap).detach();
        } catch (const std::system_error&) {
            reap();
        }
    }

private:
    pid_t pid_;
    bool exited_ = false;
    std::optional<std::int32_t> exitStatus_;
};

bool holdsNulByte(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

}  // namespace

std::expected<ProcessRunner::Result, ProcessRunner::LaunchError> BoundedProcessRunner::run(
    const std::filesystem::path& executable, const std::vector<std::string>& arguments,
    std::string_view input, std::int64_t outputLimit, double timeout) {
    const std::string& executablePath = executable.native();
    // The argument vector ends every text at its first NUL byte: passing the rest would run a
    // different command than the one asked for.
    if (executablePath.empty() || holdsNulByte(executablePath) ||
        std::any_of(arguments.begin(), arguments.end(), holdsNulByte)) {
        return std::unexpected(
            LaunchError{executablePath.empty()
                            ? "No executable given"
                            : executablePath + ": a NUL byte cannot be passed to a program"});
    }

    auto inputPipe = makePipe();
    auto outputPipe = makePipe();
    auto errorPipe = makePipe();
    for (const auto* pipe : {&inputPipe, &outputPipe, &errorPipe}) {
        if (!pipe->has_value()) {
            return std::unexpected(LaunchError{
                executablePath + ": no pipe for the child: " + describe(pipe->error())});
        }
    }
    // All six ends, closed together when the run returns.
    Pipe childInput = std::move(*inputPipe);
    Pipe childOutput = std::move(*outputPipe);
    Pipe childError = std::move(*errorPipe);

    std::vector<char*> argumentVector;
    argumentVector.reserve(arguments.size() + 2);
    argumentVector.push_back(const_cast<char*>(executablePath.c_str()));
    for (const auto& argument : arguments) {
        argumentVector.push_back(const_cast<char*>(argument.c_str()));
    }
    argumentVector.push_back(nullptr);

    SpawnSetup setup;
    int spawnError = prepareSpawn(setup, childInput, childOutput, childError);
    const double startTime = uptime();
    pid_t pid = 0;
    if (spawnError == 0) {
        // glibc's posix_spawn returns only after the exec, and reports its failure (missing
        // file, no execute permission) as the result; a file without a "#!" line is refused
        // rather than handed to a shell.
        spawnError = posix_spawn(&pid, executablePath.c_str(), &setup.actions, &setup.attributes,
                                 argumentVector.data(), environ);
    }
    if (spawnError != 0) {
        return std::unexpected(LaunchError{executablePath + ": " + describe(spawnError)});
    }

    Child child(pid);
    Result result;
    result.processID = static_cast<std::int32_t>(pid);

    childInput.readEnd.close();
    childOutput.writeEnd.close();
    childError.writeEnd.close();
    Descriptor& inputEnd = childInput.writeEnd;
    const Descriptor& outputEnd = childOutput.readEnd;
    const Descriptor& errorEnd = childError.readEnd;

    bool configured = true;
    for (const Descriptor* end : {&std::as_const(inputEnd), &outputEnd, &errorEnd}) {
        configured = setNonBlocking(*end) && configured;
    }
    std::vector<char> buffer(chunkSize, 0);

    std::optional<Failure> failure;
    if (!configured) {
        failure = Failure::inputOutput;
    } else {
        const double deadline = startTime + (timeout > minimumTimeout ? timeout : minimumTimeout);
        bool outputAtEnd = false;
        bool errorAtEnd = false;
        bool inputClosed = false;
        std::size_t inputWritten = 0;
        while (true) {
            failure.reset();
            if (!outputAtEnd) {
                drainStream(outputEnd, result.output, outputAtEnd, outputLimit, buffer, failure);
            }
            if (!errorAtEnd && !failure) {
                drainStream(errorEnd, result.error, errorAtEnd, outputLimit, buffer, failure);
            }
            if (!inputClosed) {
                if (inputWritten < input.size()) {
                    const std::size_t count = std::min(input.size() - inputWritten, chunkSize);
                    const WriteOutcome outcome = writeWithoutBrokenPipeSignal(
                        inputEnd.get(), input.data() + inputWritten, count);
                    if (outcome.written > 0) {
                        inputWritten += static_cast<std::size_t>(outcome.written);
                    } else if (outcome.error == EPIPE) {
                        // The child closed its input: whatever it did not read, it never wanted.
                        inputWritten = input.size();
                    } else if (outcome.written < 0 && !isRetryLater(outcome.error)) {
                        failure = Failure::inputOutput;
                    }
                }
                if (inputWritten == input.size()) {
                    inputEnd.close();
                    inputClosed = true;
                }
            }
            child.pollExit();
            if (child.hasExited() && outputAtEnd && errorAtEnd) {
                break;
            }
            if (uptime() >= deadline) {
                failure = Failure::timedOut;
                break;
            }
            std::this_thread::sleep_for(passInterval);
            if (failure) {
                break;
            }
        }
    }

    if (!child.hasExited()) {
        if (!child.pollExit()) {
            child.signal(SIGTERM);
        }
        if (!child.waitForExit(terminateWait)) {
            child.signal(SIGKILL);
            if (!child.waitForExit(killWait)) {
                child.reapWhenItEnds();
            }
        }
    }

    result.exitStatus = child.exitStatus();
    result.failure = failure;
    return result;
}

}  // namespace lumora::platform
