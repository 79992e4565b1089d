// A display that never answers: it listens where X display :N would, takes
// every connection and never writes a byte, as a stopped or wedged X server
// does.  Prints "ready" once it listens and "connected" at each connection.
//   silent_display N
// Listens in the abstract name space, where Xlib looks first, so that no
// file is made and nothing is left behind; ends on SIGTERM or SIGKILL.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: silent_display N\n");
        return 2;
    }
    const std::string name = std::string("/tmp/.X11-unix/X") + argv[1];
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract name space.
    name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listening, 16) != 0) {
        std::perror("silent_display");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::vector<int> held;
    for (;;) {
        const int connection = accept(listening, nullptr, nullptr);
        if (connection < 0) continue;
        held.push_back(connection);
        std::printf("connected\n");
        std::fflush(stdout);
    }
}
