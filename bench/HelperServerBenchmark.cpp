// Requests per second of the mobile helper's server over loopback, one request per TLS
// connection from one client, against `openssl s_server -WWW` with the same pre-shared key and
// cipher serving a reply of the same size, measured in the same run. Both pay a full ECDHE-PSK
// handshake per request; the ratio shows what the server adds on top: its queue hop, the
// request's decoding, the answer store and the response's encoding.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "mobile/server/OrvoHelperServer.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/linux/LinuxNetworkInterfaces.h"
#include "support/LoopbackHelperServer.h"
#include "support/OpenSslWwwServer.h"
#include "support/TemporaryDirectory.h"
#include "support/TlsPskTestClient.h"

namespace {

using namespace lumora;

// The server's queue on a thread of its own, with timers, as the application's main loop is.
class ThreadRunLoop final : public platform::RunLoop {
public:
    ThreadRunLoop() : thread_([this] { run(); }) {}
    ~ThreadRunLoop() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(work));
        }
        wake_.notify_all();
    }
    platform::TimerHandle schedule(double interval, double, bool,
                                   std::function<void()> fire) override {
        auto state = std::make_shared<platform::TimerHandle::State>();
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(interval));
        {
            std::lock_guard lock(mutex_);
            timers_.emplace(due, Timer{state, std::move(fire)});
        }
        wake_.notify_all();
        return platform::TimerHandle(state);
    }
    bool isMainThread() const override { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        std::shared_ptr<platform::TimerHandle::State> state;
        std::function<void()> fire;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!posted_.empty()) {
                auto work = std::move(posted_.front());
                posted_.pop_front();
                lock.unlock();
                work();
                lock.lock();
                continue;
            }
            if (!timers_.empty() && timers_.begin()->first <= Clock::now()) {
                auto timer = std::move(timers_.begin()->second);
                timers_.erase(timers_.begin());
                if (!timer.state->cancelled) {
                    lock.unlock();
                    timer.fire();
                    lock.lock();
                }
                continue;
            }
            if (timers_.empty()) {
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, timers_.begin()->first);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    std::multimap<Clock::time_point, Timer> timers_;
    bool stopping_ = false;
    std::thread thread_;
};

constexpr const char* kIdentity = "BENCH-DEVICE";
constexpr const char* kToken = "bench device token";
constexpr std::size_t kReplySize = 1024;
constexpr int kRequestsPerRound = 1500;
constexpr int kBatch = 50;

std::string requestLine(const platform::Clock& clock) {
    return *encodeHelperRequest(OrvoHelperRequest{
               .requestID = Uuid::random(),
               .issuedAt = clock.now(),
               .command = OrvoHelperCommand::snapshot,
               .clientDevice = OrvoHelperClientDevice{kIdentity, "Bench", "iPhone", kToken}}) +
           "\n";
}

// Seconds taken by `count` exchanges; none when one got no reply.
template <typename Exchange>
std::optional<double> timeExchanges(int count, Exchange& exchange, const char* server) {
    const auto started = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index) {
        if (!exchange()) {
            std::fprintf(stderr, "a request to %s got no reply\n", server);
            return std::nullopt;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Requests per second of both servers over one round. They take turns in small batches, so a
// change of the machine's speed during the round (another process, the CPU's clock) weighs on
// both alike instead of on whichever ran at that moment.
template <typename Ours, typename Theirs>
std::optional<std::pair<double, double>> interleavedRound(Ours ours, Theirs theirs) {
    double oursSeconds = 0;
    double theirsSeconds = 0;
    for (int batch = 0; batch < kRequestsPerRound / kBatch; ++batch) {
        const auto a = timeExchanges(kBatch, ours, "the server");
        const auto b = timeExchanges(kBatch, theirs, "openssl s_server");
        if (!a || !b) {
            return std::nullopt;
        }
        oursSeconds += *a;
        theirsSeconds += *b;
    }
    return std::pair{kRequestsPerRound / oursSeconds, kRequestsPerRound / theirsSeconds};
}

}  // namespace

int main() {
    log::setEchoToStandardOutput(false);
    platform::SystemClock clock;
    ThreadRunLoop queue;
    platform::LinuxNetworkInterfaces interfaces;
    testing::LoopbackHelperServer transport;
    // The server answers with a fixed reply whose encoded line is kReplySize bytes long.
    const std::string filler(kReplySize - 1 - 90, 'x');
    OrvoHelperServer server(transport.environment(queue, clock, &interfaces),
                            {{kIdentity, kToken}});
    server.setCommandHandler([&](const OrvoHelperRequest& request, OrvoHelperServer::Reply reply) {
        reply(
            OrvoHelperResponse{.requestID = request.requestID, .success = true, .message = filler});
    });
    server.start();
    std::optional<std::uint16_t> serverPort;
    while (!serverPort) {
        std::mutex mutex;
        std::condition_variable done;
        bool read = false;
        queue.post([&] {
            std::lock_guard lock(mutex);
            serverPort = server.listeningPort();
            read = true;
            done.notify_all();
        });
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return read; });
    }
    const auto sample = requestLine(clock);
    const auto sampleReply =
        testing::exchangeOverTlsPsk(*serverPort, sample, {.identity = kIdentity, .key = kToken});
    const std::size_t replySize = sampleReply.reply.size();
    if (replySize == 0) {
        std::fprintf(stderr, "the server did not answer\n");
        return 1;
    }

    // The baseline serves a file of the same size as the server's reply line.
    const testing::TemporaryDirectory folder;
    testing::writeFile(folder / "reply.txt", std::string(replySize - 1, 'y') + '\n');
    const auto baseline = testing::OpenSslWwwServer::start(folder.path(), kIdentity, kToken);
    if (!baseline) {
        std::fprintf(stderr, "openssl s_server did not start\n");
        return 1;
    }
    const std::uint16_t baselinePort = baseline->port();
    const std::string get = "GET /reply.txt HTTP/1.0\r\n\r\n";

    std::printf("reply %zu bytes, %d requests per round, one connection each\n", replySize,
                kRequestsPerRound);
    for (int round = 1; round <= 3; ++round) {
        const auto rates = interleavedRound(
            [&] {
                return testing::exchangeOverTlsPsk(*serverPort, requestLine(clock),
                                                   {.identity = kIdentity, .key = kToken})
                           .reply.size() == replySize;
            },
            [&] {
                return testing::exchangeOverTlsPsk(baselinePort, get,
                                                   {.identity = kIdentity, .key = kToken})
                           .reply.size() >= replySize;
            });
        if (!rates) {
            return 1;
        }
        const auto [ours, theirs] = *rates;
        std::printf("round %d: server %.0f req/s, openssl s_server %.0f req/s, ratio %.2fx\n",
                    round, ours, theirs, ours / theirs);
    }
    return 0;
}
