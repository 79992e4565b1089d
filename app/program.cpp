#include "app/program.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "app/exit_status.h"
#include "app/screenshot_target.h"
#include "display/header.h"
#include "display/panel.h"
#include "display/window_frame.h"
#include "measure/data_files.h"
#include "measure/readings.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"
#include "platform/process_start.h"
#include "platform/sdl_window.h"
#include "platform/terminal_keys.h"
#include "sim/gas.h"
#include "sim/init.h"
#include "sim/pace_meter.h"
#include "sim/run_loop.h"

namespace {

// Set by SIGINT, SIGTERM and SIGHUP: the run then ends after the pass under
// way, as on ESC, with both data files complete and closed.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal_number) { stop_signal = signal_number; }

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int refuse(const std::string& message) {
    std::fprintf(stderr, "particulas: %s\nTry 'particulas --help' for more information.\n", message.c_str());
    return particulas::kStatusBadCommandLine;
}

// The picture is written last, over whatever its file holds: it must not be
// one of the files the run is writing.  Empty when the name is free.
std::string screenshot_clash(const char* option, const std::string& screenshot) {
    if (screenshot.empty()) return "";
    const std::string data_file = particulas::data_file_at(screenshot);
    if (data_file.empty()) return "";
    return std::string(option) + " " + particulas::quote_argument(screenshot) + " is " + data_file +
           ", a file the run writes; choose another file for the picture";
}

// Another run holds this folder's pressao.dat: its files are left untouched.
int refuse_folder_in_use() {
    std::fprintf(stderr,
                 "particulas: another run is writing its files in this folder (pressao.dat is locked); "
                 "let it end, or start this run in another folder\n");
    return particulas::kStatusFolderInUse;
}

}  // namespace

namespace particulas {

int run_program(int argc, char** argv, const Sweep& sweep) {
    fill_standard_descriptors();
    ignore_write_signals();

    const auto parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return refuse(parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("particulas " PARTICULAS_VERSION);
        return 0;
    }
    for (const auto& [option, path] : {std::pair{"--screenshot", &options.screenshot},
                                       std::pair{"--screenshot-window", &options.screenshot_window}}) {
        if (const std::string clash = screenshot_clash(option, *path); !clash.empty()) return refuse(clash);
    }

    catch_stop_signals();

    auto screen = std::make_unique<Graphics>();
    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        std::string why;
        window = SdlWindow::open(kFrameWidth, kFrameHeight, &why);
        if (!window) {
            // What the program has always printed when graphics mode could
            // not be entered, then the reason, before any file exists.
            std::fputs("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n", stdout);
            std::fflush(stdout);
            std::fprintf(stderr, "particulas: no window could be opened: %s; --headless runs without a window\n",
                         why.c_str());
            return kStatusNoWindow;
        }
    }

    int grdriver = 0, grmode = 0;
    initgraph(*screen, &grdriver, &grmode, "");
    draw_header(*screen);

    auto gas = std::make_unique<Gas>();
    init_gas(*gas, options.seed ? static_cast<std::int32_t>(*options.seed) : calendar_seconds());

    DataFiles files;
    if (!open_data_files(files)) return refuse_folder_in_use();

    Keyboard keyboard;
    for (const ScriptedKey& key : options.keys) keyboard.schedule(key.pass, key.codes);
    if (window) keyboard.add_source(window.get());
    // Headless, the terminal the run was started from is its keyboard.
    std::unique_ptr<TerminalKeys> terminal = window ? nullptr : TerminalKeys::open();
    if (terminal) keyboard.add_source(terminal.get());

    // The panel is drawn from what the run has measured and how far it has
    // come, only when a frame with it is about to be shown or written.
    Readings readings;
    RunProgress progress;
    PaceMeter pace;
    note_pace(pace, 0, steady_seconds());
    auto panel = std::make_unique<PanelCanvas>();
    auto frame = std::make_unique<WindowFrame>();
    auto picture_and_panel = [&]() -> const WindowFrame& {
        const double reached = note_pace(pace, progress.pass, steady_seconds());
        draw_panel(*panel, gather_panel_data(*gas, files, progress.pass, reached, false), readings);
        compose_frame(*frame, *screen, *panel);
        return *frame;
    };
    if (window) {
        window->show([&](bool panel_shown) {
            return panel_shown ? view_of(picture_and_panel()) : view_of(*screen);
        });
    }

    // Nobody sees a headless picture unless it is written out at the end.
    const bool draw = window != nullptr || !options.screenshot.empty() || !options.screenshot_window.empty();
    RunIO io{keyboard, files, draw ? screen.get() : nullptr, &readings, &progress};
    RunOptions run;
    run.max_passes = options.sweeps;
    run.pace = options.pace;
    SdlWindow* shown = window.get();
    run.stop_requested = [shown] { return stop_signal != 0 || (shown != nullptr && shown->closed()); };

    run_passes(*gas, sweep, io, run);

    close_data_files(files);

    int status = files.failed ? kStatusFileFailed : kStatusOk;
    auto write_screenshot = [&status](const std::string& path, PictureView picture) {
        std::string why;
        if (write_png(picture, path, &why)) return;
        // The reason names the file already.
        std::fprintf(stderr, "particulas: cannot write the screenshot: %s\n", why.c_str());
        status = kStatusFileFailed;
    };
    if (!options.screenshot.empty()) write_screenshot(options.screenshot, view_of(*screen));
    if (!options.screenshot_window.empty()) write_screenshot(options.screenshot_window, view_of(picture_and_panel()));
    closegraph(*screen);
    window.reset();
    return status;
}

}  // namespace particulas
