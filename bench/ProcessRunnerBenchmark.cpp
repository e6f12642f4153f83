// Cost of one bounded run of /bin/true against a bare fork, exec and wait of the same program.
// The runner sleeps in poll until the child's process descriptor or a pipe wakes it, so it pays
// only its pipes, the process descriptor and a few system calls per run; it starts the child
// with posix_spawn, which copies no page tables, so it may come out below the bare spawn.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/BoundedProcessRunner.h"

namespace {

using lumora::platform::BoundedProcessRunner;
using lumora::platform::ProcessRunner;

void runnerRunsTrue(benchmark::State& state) {
    BoundedProcessRunner runner;
    for (auto _ : state) {
        const auto outcome =
            runner.run("/bin/true", {}, {}, ProcessRunner::standardOutputLimit, 5.0);
        if (!outcome || !outcome->succeeded()) {
            state.SkipWithError("the runner did not run /bin/true");
            break;
        }
    }
}
BENCHMARK(runnerRunsTrue)->UseRealTime()->Unit(benchmark::kMicrosecond);

void bareForkExecTrue(benchmark::State& state) {
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/true", "/bin/true", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("fork and exec of /bin/true failed");
            break;
        }
    }
}
BENCHMARK(bareForkExecTrue)->UseRealTime()->Unit(benchmark::kMicrosecond);

// 32 MiB through standard output, kept in memory: the runner reads each stream until it would
// block, so its rate is the pipe's, as for a bare child read with blocking reads.
constexpr const char* largeOutputSize = "33554432";

void runnerReadsLargeOutput(benchmark::State& state) {
    BoundedProcessRunner runner;
    for (auto _ : state) {
        const auto outcome = runner.run("/usr/bin/head", {"-c", largeOutputSize, "/dev/zero"}, {},
                                        ProcessRunner::standardOutputLimit, 60.0);
        if (!outcome || !outcome->succeeded()) {
            state.SkipWithError("the runner did not read the output of head");
            break;
        }
    }
}
BENCHMARK(runnerReadsLargeOutput)->UseRealTime()->Unit(benchmark::kMillisecond);

void bareReadsLargeOutput(benchmark::State& state) {
    std::vector<char> buffer(65'536);
    for (auto _ : state) {
        int ends[2];
        if (pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            execl("/usr/bin/head", "/usr/bin/head", "-c", largeOutputSize, "/dev/zero",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        // Kept, as the runner keeps what it reads.
        std::string collected;
        ssize_t count;
        while ((count = read(ends[0], buffer.data(), buffer.size())) > 0) {
            collected.append(buffer.data(), static_cast<std::size_t>(count));
        }
        benchmark::DoNotOptimize(collected);
        close(ends[0]);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("fork and exec of head failed");
            break;
        }
    }
}
BENCHMARK(bareReadsLargeOutput)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> realTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto printRatio = [&](const char* measured, const char* baseline, const char* what) {
        const auto runner = reporter.realTimes.find(measured);
        const auto bare = reporter.realTimes.find(baseline);
        if (runner != reporter.realTimes.end() && bare != reporter.realTimes.end() &&
            bare->second > 0) {
            std::printf("%s: %.2f\n", what, runner->second / bare->second);
        }
    };
    printRatio("runnerRunsTrue/real_time", "bareForkExecTrue/real_time",
               "bounded run / bare fork-exec-wait of /bin/true");
    printRatio("runnerReadsLargeOutput/real_time", "bareReadsLargeOutput/real_time",
               "bounded run / bare blocking read of 32 MiB of output");
    return 0;
}
