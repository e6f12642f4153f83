#include "platform/linux/BoundedProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

namespace lumora::platform {
namespace {

using Failure = ProcessRunner::Failure;

// One pipe's default capacity, so a full pipe empties in one read.
constexpr std::size_t chunkSize = 65'536;
// A stream is read until it would block, but a writer as fast as the reader would keep the loop
// on it for good: after this many reads the deadline and the other streams are looked at again,
// and poll comes straight back to it.
constexpr int readsPerWake = 64;
constexpr double minimumTimeout = 0.01;
constexpr double terminateWait = 0.25;
constexpr double killWait = 0.5;
// Without a process descriptor (a kernel or sandbox that refuses pidfd_open) nothing wakes the
// wait when the child ends, so the exit is looked for this often instead.
constexpr int exitPollMilliseconds = 1;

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
// terminate request or blind to a closed reader. It leads a process group of its own, so the
// terminate and kill requests reach whatever it started too, and nothing of ours.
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
    if (const int failed = posix_spawnattr_setpgroup(&setup.attributes, 0)) {
        return failed;
    }
    return posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

struct WriteOutcome {
    std::size_t written = 0;
    int error = 0;
};

bool isRetryLater(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Writes until the pipe is full or the bytes are all written.
//
// Linux has no descriptor flag that turns SIGPIPE into EPIPE for pipes (MSG_NOSIGNAL exists only
// for sockets), and changing the process-wide disposition would reach other threads and
// libraries. So SIGPIPE is blocked in this thread for the writes: a broken pipe then yields
// EPIPE and leaves the thread-directed SIGPIPE pending, which is taken off again with a zero
// timeout sigtimedwait before the old mask returns. A SIGPIPE already pending before the write
// belongs to someone else and is left where it is.
WriteOutcome writeWithoutBrokenPipeSignal(int fd, std::string_view bytes) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    WriteOutcome outcome;
    while (outcome.written < bytes.size()) {
        const std::size_t count = std::min(bytes.size() - outcome.written, chunkSize);
        const ssize_t written = ::write(fd, bytes.data() + outcome.written, count);
        if (written > 0) {
            outcome.written += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            outcome.error = written < 0 ? errno : EAGAIN;
            break;
        }
    }

    if (outcome.error == EPIPE && !alreadyPending) {
        const timespec noWait{};
        while (sigtimedwait(&brokenPipe, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return outcome;
}

// Reads one non-blocking stream until it would block or ends.
void drainStream(const Descriptor& stream, std::string& collected, bool& atEnd, std::int64_t limit,
                 std::vector<char>& buffer, std::optional<Failure>& failure) {
    for (int reads = 0; reads < readsPerWake; ++reads) {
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
        } else if (errno != EINTR) {
            if (!isRetryLater(errno)) {
                failure = Failure::inputOutput;
            }
            return;
        }
    }
}

// A descriptor that turns readable when the process ends; -1 when the kernel offers none. Called
// through syscall: this glibc's <sys/pidfd.h> declares the wrapper without C linkage.
int openProcessDescriptor(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

int millisecondsUntil(double until) {
    const double remaining = until - uptime();
    if (remaining <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(std::ceil(remaining * 1000), 3'600'000.0));
}

// The launched child until it is reaped. Nothing else of the process reaps it, so its process
// identifier stays ours: its end is seen without reaping it (it stays a zombie until the run is
// over), so neither its identifier nor its process group's can pass to another process while
// signals are still sent to them.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid), exitEvent_(openProcessDescriptor(pid)) {}

    pid_t pid() const { return pid_; }
    bool hasExited() const { return exited_; }
    std::optional<std::int32_t> exitStatus() const { return exitStatus_; }
    // Readable once the child has ended; -1 when there is no process descriptor.
    int exitEvent() const { return exitEvent_.get(); }

    // Notes whether the child has ended, without waiting and without reaping it.
    bool pollExit() {
        if (exited_) {
            return true;
        }
        siginfo_t info{};
        int outcome;
        do {
            outcome = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
        } while (outcome < 0 && errno == EINTR);
        if (outcome == 0 && info.si_pid == pid_) {
            exited_ = true;
            // The exit code, or the signal that ended it.
            exitStatus_ = info.si_status;
        } else if (outcome < 0 && errno == ECHILD) {
            // Someone else reaped it (SIGCHLD ignored process-wide): gone, status unknown.
            exited_ = true;
            reaped_ = true;
        }
        return exited_;
    }

    bool waitForExit(double seconds) {
        const double until = uptime() + seconds;
        while (!pollExit()) {
            const int remaining = millisecondsUntil(until);
            if (remaining <= 0) {
                return false;
            }
            pollfd exit{.fd = exitEvent_.get(), .events = POLLIN, .revents = 0};
            if (exit.fd >= 0) {
                poll(&exit, 1, remaining);
            } else {
                poll(nullptr, 0, std::min(remaining, exitPollMilliseconds));
            }
        }
        return true;
    }

    // The whole group: the child and every descendant that stayed in it. The group's
    // identifier is the child's, which stays ours until the child is reaped.
    void signalGroup(int number) const {
        if (!reaped_) {
            kill(-pid_, number);
        }
    }

    // Once the run is over: an ended child is reaped at once. A child still there 0.5 s after
    // SIGKILL is held in the kernel (uninterruptible sleep). The run does not wait for it; a
    // detached thread reaps it whenever the kernel lets it go, so it never lingers as a zombie.
    // Should no thread be available, the wait happens here instead: leaving a child behind is
    // worse than a late return.
    void reap() {
        if (reaped_) {
            return;
        }
        reaped_ = true;
        const auto reapNow = [pid = pid_] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        };
        if (exited_) {
            reapNow();
            return;
        }
        try {
            std::thread(reapNow).detach();
        } catch (const std::system_error&) {
            reapNow();
        }
    }

private:
    pid_t pid_;
    Descriptor exitEvent_;
    bool exited_ = false;
    bool reaped_ = false;
    std::optional<std::int32_t> exitStatus_;
};

bool holdsNulByte(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The three pipes as this side sees them, and how far each has come.
struct Streams {
    Descriptor& input;
    const Descriptor& output;
    const Descriptor& error;
    std::string_view pendingInput;
    bool outputAtEnd = false;
    bool errorAtEnd = false;
};

// Services the pipes and watches the child until it has ended and both outputs are closed, the
// deadline passes, or a failure stops the run. Sleeps in poll whenever nothing can move.
std::optional<Failure> exchange(Streams& streams, Child& child, double deadline,
                                std::int64_t outputLimit, ProcessRunner::Result& result) {
    std::vector<char> buffer(chunkSize, 0);
    std::optional<Failure> failure;
    if (streams.pendingInput.empty()) {
        streams.input.close();
    }
    enum Slot { outputSlot, errorSlot, inputSlot, exitSlot };
    while (true) {
        if (!child.hasExited() && child.exitEvent() < 0) {
            child.pollExit();
        }
        if (child.hasExited() && streams.outputAtEnd && streams.errorAtEnd) {
            return std::nullopt;
        }
        const int waitLimit = millisecondsUntil(deadline);
        if (waitLimit <= 0) {
            return Failure::timedOut;
        }
        pollfd watched[4] = {
            {.fd = streams.outputAtEnd ? -1 : streams.output.get(), .events = POLLIN, .revents = 0},
            {.fd = streams.errorAtEnd ? -1 : streams.error.get(), .events = POLLIN, .revents = 0},
            {.fd = streams.input.get(), .events = POLLOUT, .revents = 0},
            {.fd = child.hasExited() ? -1 : child.exitEvent(), .events = POLLIN, .revents = 0},
        };
        const bool exitUnwatched = !child.hasExited() && child.exitEvent() < 0;
        const int ready =
            poll(watched, 4, exitUnwatched ? std::min(waitLimit, exitPollMilliseconds) : waitLimit);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure::inputOutput;
        }
        for (const pollfd& entry : watched) {
            if (entry.revents & POLLNVAL) {
                return Failure::inputOutput;
            }
        }
        if (watched[outputSlot].revents != 0) {
            drainStream(streams.output, result.output, streams.outputAtEnd, outputLimit, buffer,
                        failure);
        }
        if (watched[errorSlot].revents != 0 && !failure) {
            drainStream(streams.error, result.error, streams.errorAtEnd, outputLimit, buffer,
                        failure);
        }
        if (failure) {
            return failure;
        }
        if (watched[inputSlot].revents != 0) {
            const WriteOutcome outcome =
                writeWithoutBrokenPipeSignal(streams.input.get(), streams.pendingInput);
            streams.pendingInput.remove_prefix(outcome.written);
            if (outcome.error == EPIPE) {
                // The child closed its input: whatever it did not read, it never wanted.
                streams.pendingInput = {};
            } else if (outcome.error != 0 && !isRetryLater(outcome.error)) {
                return Failure::inputOutput;
            }
            if (streams.pendingInput.empty()) {
                streams.input.close();
            }
        }
        if (watched[exitSlot].revents != 0) {
            child.pollExit();
        }
    }
}

// After the terminate request: waits until the child has ended and nothing holds its outputs
// any more, reading and dropping what still arrives so that no writer blocks on a full pipe.
void awaitEnd(Streams& streams, Child& child, double until) {
    std::vector<char> scratch(chunkSize, 0);
    const auto drop = [&scratch](const Descriptor& stream, bool& atEnd) {
        for (int reads = 0; reads < readsPerWake; ++reads) {
            const ssize_t count = ::read(stream.get(), scratch.data(), scratch.size());
            if (count == 0 || (count < 0 && !isRetryLater(errno))) {
                atEnd = true;
                return;
            }
            if (count < 0 && errno != EINTR) {
                return;
            }
        }
    };
    while (!child.pollExit() || !streams.outputAtEnd || !streams.errorAtEnd) {
        const int waitLimit = millisecondsUntil(until);
        if (waitLimit <= 0) {
            return;
        }
        pollfd watched[3] = {
            {.fd = streams.outputAtEnd ? -1 : streams.output.get(), .events = POLLIN, .revents = 0},
            {.fd = streams.errorAtEnd ? -1 : streams.error.get(), .events = POLLIN, .revents = 0},
            {.fd = child.hasExited() ? -1 : child.exitEvent(), .events = POLLIN, .revents = 0},
        };
        const bool exitUnwatched = !child.hasExited() && child.exitEvent() < 0;
        if (poll(watched, 3,
                 exitUnwatched ? std::min(waitLimit, exitPollMilliseconds) : waitLimit) < 0 &&
            errno != EINTR) {
            return;
        }
        if (watched[0].revents != 0) {
            drop(streams.output, streams.outputAtEnd);
        }
        if (watched[1].revents != 0) {
            drop(streams.error, streams.errorAtEnd);
        }
    }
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
    Streams streams{.input = childInput.writeEnd,
                    .output = childOutput.readEnd,
                    .error = childError.readEnd,
                    .pendingInput = input};

    bool configured = true;
    for (const Descriptor* end : {&std::as_const(streams.input), &streams.output, &streams.error}) {
        configured = setNonBlocking(*end) && configured;
    }
    const double deadline = startTime + (timeout > minimumTimeout ? timeout : minimumTimeout);
    const std::optional<Failure> failure =
        configured ? exchange(streams, child, deadline, outputLimit, result)
                   : std::optional(Failure::inputOutput);

    // A run that failed leaves nothing running: the child, and any descendant still in its
    // group (one holding the outputs after the child exited, or one it left behind), are asked
    // to end, then killed. A run that succeeded leaves what the child started on purpose (the
    // application a file was opened with) alone.
    if (failure) {
        child.signalGroup(SIGTERM);
        awaitEnd(streams, child, uptime() + terminateWait);
        // Also when the child has ended: a descendant may have ignored the request.
        child.signalGroup(SIGKILL);
        child.waitForExit(killWait);
    }
    child.reap();

    result.exitStatus = child.exitStatus();
    result.failure = failure;
    return result;
}

}  // namespace lumora::platform
