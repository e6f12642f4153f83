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
    const auto runner = reporter.realTimes.find("runnerRunsTrue/real_time");
    const auto bare = reporter.realTimes.find("bareForkExecTrue/real_time");
    if (runner != reporter.realTimes.end() && bare != reporter.realTimes.end() &&
        bare->second > 0) {
        std::printf("bounded run / bare fork-exec-wait of /bin/true: %.2f\n",
                    runner->second / bare->second);
    }
    return 0;
}
