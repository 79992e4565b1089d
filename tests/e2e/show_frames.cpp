// Shows frames of any size in the program's window, for the test that holds
// the window to them: the window opens on a WIDTH1 x HEIGHT1 frame, and each
// line read from stdin hands it the next size in turn.  Columns left of 640
// are white, the rest yellow, so that the part beside the 640 x 480 picture
// (where a panel goes) can be told apart.  Ends at the end of stdin.
//   show_frames WIDTH1 HEIGHT1 [WIDTH2 HEIGHT2 ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "5-os/window.h"

namespace {

particulas::Frame frame_of(int width, int height) {
    particulas::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) frame.pixels[static_cast<std::size_t>(y) * width + x] = x < 640 ? 15 : 14;
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: show_frames WIDTH1 HEIGHT1 [WIDTH2 HEIGHT2 ...]\n");
        return 2;
    }
    std::vector<particulas::Frame> frames;
    for (int n = 1; n + 1 < argc; n += 2) frames.push_back(frame_of(std::atoi(argv[n]), std::atoi(argv[n + 1])));
    std::string why;
    bool left_behind = false;
    auto window = particulas::Window::open(frames[0], nullptr, &why, &left_behind);
    if (!window) {
        std::fprintf(stderr, "show_frames: %s\n", why.c_str());
        return 1;
    }
    std::printf("shown 0\n");
    std::fflush(stdout);
    for (std::size_t next = 1; next < frames.size(); ++next) {
        std::string line;
        if (!std::getline(std::cin, line)) break;
        while (!window->wants_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        window->hand_over(frames[next]);
        std::printf("shown %zu\n", next);
        std::fflush(stdout);
    }
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
