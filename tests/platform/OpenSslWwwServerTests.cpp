#include <gtest/gtest.h>

#include <fstream>

#include "support/OpenSslWwwServer.h"
#include "support/TemporaryDirectory.h"
#include "support/TlsPskTestClient.h"

namespace lumora::testing {
namespace {

// The benchmark's baseline: it must answer at the port it reports as soon as it is started, and
// a server that cannot start must say so instead of leaving its caller waiting for a port.
TEST(OpenSslWwwServerTest, ServesAtTheReportedPortAsSoonAsStartedAndReportsAFailedStart) {
    TemporaryDirectory folder;
    std::ofstream(folder.path() / "reply.txt") << "the reply\n";
    for (int start = 0; start < 3; ++start) {
        const auto server = OpenSslWwwServer::start(folder.path(), "BENCH", "bench key");
        ASSERT_NE(server, nullptr);
        const auto exchange = exchangeOverTlsPsk(server->port(), "GET /reply.txt HTTP/1.0\r\n\r\n",
                                                 {.identity = "BENCH", .key = "bench key"});
        EXPECT_TRUE(exchange.reply.ends_with("\r\n\r\nthe reply\n")) << exchange.reply;
    }
    EXPECT_EQ(OpenSslWwwServer::start(folder.path() / "missing", "BENCH", "bench key"), nullptr);
}

}  // namespace
}  // namespace lumora::testing
