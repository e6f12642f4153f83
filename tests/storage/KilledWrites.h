#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/AtomicFile.h"

namespace lumora::testing {

// Runs the writes in a child process killed at the numbered write step (counted from 1) that
// they report to the observer they are given; 0 lets them end.
inline void runWritesKilledAt(int killAt,
                              const std::function<void(platform::WriteStepObserver)>& writes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int steps = 0;
        try {
            writes([&](std::string_view, const auto&) {
                if (++steps == killAt) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (killAt == 0) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << killAt;
    }
}

}  // namespace lumora::testing
