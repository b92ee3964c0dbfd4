// Feeds arbitrary client messages to the test server as one connection sends them, without a
// socket (TestServer::ServeUnconnected), each input to a server of its own with the demo data and
// users at a fixed moment. The first byte chooses: bit 0 a lax server (commands served before the
// login) rather than a strict one; bit 1 the rest given as the raw bytes of the connection rather
// than as messages, each a 2-byte little-endian length (cut to the bytes left) and its bytes,
// which the target frames. Checks that the server's answer is a series of whole frames, each
// holding at least a type code, and that a strict server answers nothing to a
// connection whose first message is no login, closing it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// 2024-03-15 12:00:00 UTC.
constexpr std::time_t kNow = 1710504000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool lax = (data[0] & 1) != 0;
    const bool raw = (data[0] & 2) != 0;
    std::string bytes;
    std::string first;  // the first message, when framed here
    if (raw) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        for (size_t at = 1; at + 2 <= size;) {
            const size_t length =
                std::min<size_t>(size_t{data[at]} | size_t{data[at + 1]} << 8, size - at - 2);
            at += 2;
            const std::string message(reinterpret_cast<const char*>(data + at), length);
            if (at == 3) first = message;
            bytes += testserver::FrameMessage(message);
            at += length;
        }
    }
    testserver::TestServer::Options options;
    options.now = kNow;
    options.lax = lax;
    testserver::TestServer server(options);
    server.AddDemoUsers();
    bool ended = false;
    const std::string answer = server.ServeUnconnected(bytes, &ended);

    std::string_view rest(answer);
    while (!rest.empty()) {
        std::string message;
        size_t consumed = 0;
        Check(testserver::CutFrame(rest, message, consumed) == testserver::FrameCut::Message);
        Check(message.size() >= 2);
        rest.remove_prefix(consumed);
    }
    if (!raw && !lax && !bytes.empty() && first.compare(0, 2, "TC") != 0) Check(answer.empty() && ended);
    return 0;
}
