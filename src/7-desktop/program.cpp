#include "7-desktop/program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "7-desktop/cli.h"
#include "7-desktop/desktop_loop.h"
#include "7-desktop/exit_status.h"
#include "6-run/output_target.h"
#include "4-view/header.h"
#include "4-view/panel.h"
#include "6-run/panel_data.h"
#include "6-run/quote.h"
#include "4-view/status_text.h"
#include "4-view/window_frame.h"
#include "6-run/data_files.h"
#include "6-run/earlier_histograms.h"
#include "6-run/histogram_file.h"
#include "2-sim/readings.h"
#include "6-run/table_file.h"
#include "5-os/clock.h"
#include "5-os/file_read.h"
#include "5-os/folder.h"
#include "3-canvas/frame.h"
#include "3-canvas/graphics.h"
#include "6-run/keyboard.h"
#include "3-canvas/png_file.h"
#include "5-os/process_start.h"
#include "5-os/status_line.h"
#include "5-os/terminal_keys.h"
#include "5-os/window.h"
#include "2-sim/gas.h"
#include "2-sim/init.h"
#include "6-run/pace.h"
#include "6-run/run_loop.h"
#include "6-run/run_record.h"

namespace {

using namespace particulas;

// Set by SIGINT, SIGTERM and SIGHUP: the run then ends after the pass under
// way, as on ESC, with both data files complete and closed.  The handler
// does nothing else: the signal itself breaks off whatever wait is under
// way (the pace, a pause, the display's answer), and the wait looks here.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal_number) { stop_signal = signal_number; }

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

// A window's thread left inside a display library may hold the display's
// lock, which that library's own clean-up at the process's exit would wait
// for for ever: the process ends without that clean-up.  Everything of ours
// is closed by then; stdio is flushed here.
[[noreturn]] void end_now(int status) {
    std::fflush(nullptr);
    _exit(status);
}

// A record is a line a key: a whole lesson's keys take a few kilobytes.
// Anything far larger is no record, and is not read whole into memory.
constexpr std::size_t kRecordLimit = 64u << 20;

// A bad command line: what is wrong, and where to read what is right.
int refuse(const std::string& message) {
    std::fprintf(stderr, "particulas: %s\nTry 'particulas --help' for more information.\n", message.c_str());
    return kStatusBadCommandLine;
}

// A value that reads well but cannot be used (a record at fault, a folder
// that cannot be made): the one line says it all.
int refuse_value(const std::string& message) {
    std::fprintf(stderr, "particulas: %s\n", message.c_str());
    return kStatusBadCommandLine;
}

// The record to replay, read and checked; nullopt with the run refused.
std::optional<RunRecord> read_replay(const std::string& name, int& status) {
    std::string text;
    int error = 0;
    const ReadOutcome outcome = read_whole_file(name, kRecordLimit, text, &error);
    if (outcome == ReadOutcome::failed) {
        status =
            refuse_value(std::string("cannot read the record ") + quote_argument(name) + ": " + std::strerror(error));
        return std::nullopt;
    }
    if (outcome == ReadOutcome::too_large) {
        status = refuse_value(bare(name) + ": more than 64 MiB, far more than any record holds: not a record");
        return std::nullopt;
    }
    RecordParse parse = parse_run_record(text);
    if (parse.line != 0) {
        status = refuse_value(bare(name) + ":" + std::to_string(parse.line) + ": " + parse.reason);
        return std::nullopt;
    }
    return std::move(parse.record);
}

// The folder the run writes in, made and entered; the folders it made are
// kept so that a run refused before writing anything leaves none behind.
struct RunFolder {
    std::vector<std::string> made;
    int origin = -1;                    // the folder the program was started in
    std::string shown;                  // "out/run1/" as messages name a file in it; "" for here
    std::string named = "this folder";  // or "the folder 'out/run1'"

    ~RunFolder() {
        if (origin >= 0) ::close(origin);
    }
    // Back where the program started, and the folders made are gone.
    void undo() {
        if (made.empty() || origin < 0) return;
        if (::fchdir(origin) == 0) remove_made_folders(made);
        made.clear();
    }
};

bool enter_output_folder(const std::string& output, RunFolder& folder, int& status) {
    const std::string shown = quote_argument(output);
    folder.origin = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderFault fault;
    if (!make_folders(output, folder.made, &fault)) {
        status = refuse_value(fault.error == EEXIST
                                  ? "--output " + shown + ": " + quote_argument(fault.folder) +
                                        " is in the way, and it is not a folder"
                                  : "--output " + shown + ": cannot make the folder " + quote_argument(fault.folder) +
                                        ": " + std::strerror(fault.error));
        return false;
    }
    if (::chdir(output.c_str()) != 0) {
        const int error = errno;
        folder.undo();
        status = refuse_value("--output " + shown + ": cannot enter the folder: " + std::strerror(error));
        return false;
    }
    folder.shown = bare(output);
    if (folder.shown.back() != '/') folder.shown += '/';
    folder.named = "the folder " + shown;
    return true;
}

// Another run holds this folder's pressao.dat: its files are left untouched.
int refuse_folder_in_use(const RunFolder& folder) {
    std::fprintf(stderr,
                 "particulas: another run is writing its files in %s (pressao.dat is locked); "
                 "let it end, or start this run in another folder\n",
                 folder.named.c_str());
    return kStatusFolderInUse;
}

void note_earlier_histograms(const std::vector<std::int16_t>& earlier, const RunFolder& folder) {
    if (earlier.empty()) return;
    std::fprintf(stderr, "particulas: %s %s\n", folder.named.c_str(), earlier_histograms_note(earlier).c_str());
}

const char* signal_name(int signal_number) {
    switch (signal_number) {
    case SIGINT: return "SIGINT (Ctrl+C)";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

// How a run ended: the cause its record keeps, and the words of the summary.
struct HowItEnded {
    RunEndCause cause = RunEndCause::esc;
    std::string ended_by = "ESC";
};

// A replay that reached its record's last pass ended as its run did; a stop
// requested is a signal, or else the window closed or lost.
HowItEnded how_it_ended(const RunEnd& end, const RunRecord* replay, const Window* window) {
    if (replay != nullptr && end.by == RunEnd::By::max_passes && end.passes == replay->end_pass) {
        return {replay->end_cause, "the end of the record"};
    }
    if (end.by == RunEnd::By::max_passes) return {RunEndCause::sweeps, "--sweeps"};
    if (end.by == RunEnd::By::stop_requested) {
        if (stop_signal != 0) return {RunEndCause::signal, signal_name(stop_signal)};
        return {RunEndCause::window,
                window != nullptr && window->lost() ? "losing the display" : "closing the window"};
    }
    return {};
}

// The files the run wrote whole, as the summary lists them: a file that
// failed was named when it failed, and is left out here.
std::vector<std::string> files_written(const Options& options, const DataFiles& files, const TableFile& table,
                                       const RecordFile& record, const Gas& gas,
                                       const std::vector<std::string>& screenshots) {
    std::vector<std::string> written;
    if (!files.pressure_reported) written.push_back(kPressureFile);
    if (!files.pvt_reported) written.push_back(kPvtFile);
    const auto pressed = static_cast<std::int32_t>(static_cast<std::uint16_t>(gas.numero_arquivo));
    const std::string histograms = histogram_files_text(files.histograms, pressed);
    if (!histograms.empty()) written.push_back(histograms);
    if (!options.table.empty() && !table.reported) written.push_back(bare(options.table));
    if (!options.record.empty() && !record.reported) written.push_back(bare(options.record));
    written.insert(written.end(), screenshots.begin(), screenshots.end());
    return written;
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
        return kStatusOk;
    }
    if (options.version) {
        std::puts("particulas " PARTICULAS_VERSION);
        return kStatusOk;
    }

    // The record is read where the program was started, before the run's
    // folder is entered: it is an input, not a file of the run.
    int status = kStatusOk;
    std::optional<RunRecord> replay;
    struct stat replayed {};
    if (!options.replay.empty()) {
        replay = read_replay(options.replay, status);
        if (!replay) return status;
        if (::stat(options.replay.c_str(), &replayed) != 0) replayed = {};
    }

    // From here on every relative name is taken in the run's folder.
    RunFolder folder;
    if (!options.output.empty() && !enter_output_folder(options.output, folder, status)) return status;
    const NamedOutput outputs[] = {{"--screenshot", options.screenshot},
                                   {"--screenshot-window", options.screenshot_window},
                                   {"--record", options.record},
                                   {"--table", options.table}};
    if (const std::string clash = output_clash(outputs, replay ? &replayed : nullptr); !clash.empty()) {
        folder.undo();
        return refuse(clash);
    }

    catch_stop_signals();

    auto screen = std::make_unique<Graphics>();
    // The picture with the panel beside it, made only for a window or
    // --screenshot-window: some 600 KB that a headless run would otherwise
    // clear at its start for nothing.
    std::unique_ptr<WindowFrame> window_frame;
    std::unique_ptr<PanelCanvas> panel;
    auto with_panel = [&] {
        if (!window_frame) window_frame = std::make_unique<WindowFrame>();
        if (!panel) panel = std::make_unique<PanelCanvas>();
    };
    std::unique_ptr<Window> window;
    if (!options.headless) {
        // Opened at the size of the picture with the panel, which it shows
        // at first, blank until the first frame.  SDL takes tens of
        // milliseconds to start: the passes begin meanwhile, their writes
        // held until the window is open (DataFiles::holding).
        with_panel();
        Frame blank;
        copy_view(blank, view_of(*window_frame));
        window = Window::start(blank);
    }
    // No window could be had: what the program has always printed when
    // graphics mode could not be entered, then the reason.  No file has
    // been touched: the run's writes were still held.
    auto no_window = [&](const std::string& why, bool left_behind) {
        folder.undo();
        std::fputs("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n", stdout);
        std::fflush(stdout);
        std::fprintf(stderr, "particulas: no window could be opened: %s; --headless runs without a window\n",
                     why.c_str());
        if (left_behind) end_now(kStatusNoWindow);
        return kStatusNoWindow;
    };

    int grdriver = 0, grmode = 0;
    initgraph(*screen, &grdriver, &grmode, "");
    draw_header(*screen);

    // The seed of the run is what the generator takes of the seconds: the
    // one --seed takes to draw the same gas again, and the record keeps.
    const std::int32_t seconds = replay         ? replay->seed
                                 : options.seed ? static_cast<std::int32_t>(*options.seed)
                                                : calendar_seconds();
    const std::uint16_t seed = generator_seed(seconds);
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, seconds);

    // The status line stands on stderr; any message there first clears it.
    StatusLine status_line = options.headless && !options.quiet ? status_line_on(STDERR_FILENO) : StatusLine {};
    DataFiles files;
    files.folder = folder.shown;
    files.before_message = [&status_line] { clear_status(status_line); };
    TableFile table;
    RecordFile record;
    // The run's files, created or emptied; false, with none of them
    // touched, when another run holds the folder.
    auto open_files = [&] {
        if (!open_data_files(files)) return false;
        const std::vector<std::int16_t> earlier = histogram_numbers(regular_files_in("."));
        note_earlier_histograms(earlier, folder);
        begin_earlier_histograms(files, earlier);
        if (!options.table.empty()) open_table(table, files, options.table);
        if (!options.record.empty()) open_record(record, files, options.record, seed);
        return true;
    };
    if (!window && !open_files()) return refuse_folder_in_use(folder);
    files.holding = window != nullptr;
    // How the window's opening ended, once it has; the files are opened
    // and the held writes made as soon as it is open.
    enum class Start { opening, open, no_window, folder_in_use } start = window ? Start::opening : Start::open;
    std::string no_window_why;
    bool left_behind = false;
    auto settle = [&] {
        if (start != Start::opening) return;
        if (!window->await_open([] { return stop_signal != 0; }, &no_window_why, &left_behind)) {
            start = Start::no_window;
        } else if (!open_files()) {
            start = Start::folder_in_use;
        } else {
            write_held(files);
            start = Start::open;
        }
    };

    Keyboard keyboard;
    if (replay) {
        for (const RecordedKey& key : replay->keys) keyboard.schedule(key.pass, {key.code});
        keyboard.ignore_live_keys();
    } else {
        for (const ScriptedKey& key : options.keys) keyboard.schedule(key.pass, key.codes);
    }
    if (window) keyboard.add_source(window.get());
    // Headless, the terminal the run was started from is its keyboard.
    std::unique_ptr<TerminalKeys> terminal = window ? nullptr : TerminalKeys::open();
    if (terminal) keyboard.add_source(terminal.get());

    // What the last redraw pass kept, for the window's frames and the
    // screenshots; nothing is kept when nobody will see it.
    auto box = std::make_unique<BoxSnapshot>();
    const bool seen = window != nullptr || !options.screenshot.empty() || !options.screenshot_window.empty();
    Readings readings;
    RunProgress progress;
    RunIO io {keyboard, files, seen ? box.get() : nullptr, &readings};
    io.table = options.table.empty() ? nullptr : &table;
    io.progress = &progress;
    io.record = options.record.empty() ? nullptr : &record;

    // The picture, with the box of the last redraw pass, drawn only when it
    // is about to be shown or written; and the panel beside it, drawn then
    // from what the run has measured and how far it has come.
    auto picture = [&]() -> const Graphics& {
        redraw_box(*screen, *box);
        return *screen;
    };
    auto picture_and_panel = [&](const FrontState& front) -> const WindowFrame& {
        with_panel();
        draw_panel(*panel, gather_panel_data(*gas, files, progress.pass, front.reached, front.pace.paused), readings);
        compose_frame(*window_frame, picture(), *panel);
        return *window_frame;
    };

    // A replay ends where its run ended, or earlier at --sweeps.
    long last_pass = options.sweeps;
    if (replay) last_pass = last_pass > 0 ? std::min(last_pass, replay->end_pass) : replay->end_pass;
    Desktop desktop;
    desktop.window = window.get();
    // The window's frame: the picture with the panel to its right while the
    // panel is shown, the picture alone when Tab has hidden it.
    desktop.compose = [&](Frame& frame, const FrontState& front) {
        copy_view(frame, front.panel ? view_of(picture_and_panel(front)) : view_of(picture()));
    };
    desktop.wakeup = window ? window->wakeup() : nullptr;
    desktop.input_fd = terminal ? terminal->fd() : -1;
    Window* shown = window.get();
    desktop.stop_requested = [shown] {
        return stop_signal != 0 || (shown != nullptr && (shown->closed() || shown->lost()));
    };
    desktop.max_passes = last_pass;
    // A window goes at a pace the eye can follow, a headless run flat out,
    // unless --pace says otherwise.
    desktop.pace = options.pace.value_or(window ? kWindowPace : 0);
    if (window) {
        desktop.opening = [&] {
            if (!window->opening_over()) return Opening::under_way;
            settle();
            return start == Start::open ? Opening::done : Opening::failed;
        };
    }
    if (status_line.fd >= 0) {
        desktop.after_pass = [&](long pass) {
            if (status_due(status_line)) {
                show_status(status_line, status_line_text(pass, last_pass, readings, status_width(status_line)));
            }
        };
    }
    FrontState front;

    const RunEnd end = run_desktop(*gas, sweep, io, desktop, front);
    clear_status(status_line);
    // A run may end before its window has opened.
    settle();
    if (start == Start::no_window) return no_window(no_window_why, left_behind);
    if (start == Start::folder_in_use) return refuse_folder_in_use(folder);

    const HowItEnded how = how_it_ended(end, replay ? &*replay : nullptr, window.get());

    close_data_files(files);
    close_table(table, files);
    close_record(record, files, end.passes, how.cause);

    status = files.failed ? kStatusFileFailed : kStatusOk;
    if (window && window->lost()) {
        std::fprintf(stderr, "particulas: lost the display: the connection to %s broke; the run ended as on ESC, "
                             "with its files complete\n", window->shown_on().c_str());
        if (status == kStatusOk) status = kStatusLostDisplay;
    }
    std::vector<std::string> screenshots;  // the pictures written, for the summary
    auto write_screenshot = [&](const std::string& path, PictureView picture) {
        std::string why;
        if (write_png(picture, path, &why)) {
            screenshots.push_back(bare(path));
            return;
        }
        // The reason names the file already.
        std::fprintf(stderr, "particulas: cannot write the screenshot: %s\n", why.c_str());
        status = kStatusFileFailed;
    };
    // The pictures of the last redraw pass, drawn only now.
    if (!options.screenshot.empty()) write_screenshot(options.screenshot, view_of(picture()));
    if (!options.screenshot_window.empty()) {
        write_screenshot(options.screenshot_window, view_of(picture_and_panel(front)));
    }

    if (!options.quiet && ::isatty(STDERR_FILENO) == 1) {
        RunSummary summary;
        summary.passes = end.passes;
        summary.ended_by = how.ended_by;
        summary.readings = &readings;
        summary.seed = seed;
        summary.seed_from = replay ? std::string("the record ") + quote_argument(options.replay)
                            : options.seed
                                ? ""
                                : std::string("the clock; --seed ") + std::to_string(seed) + " draws this gas again";
        summary.folder = folder.shown;
        summary.files = files_written(options, files, table, record, *gas, screenshots);
        std::fputs(summary_text(summary).c_str(), stderr);
    }

    closegraph(*screen);
    // Everything of the run is written: the window goes, and the process
    // with it, without waiting for SDL's teardown.
    if (window) {
        window->close_before_exit();
        end_now(status);
    }
    return status;
}

}  // namespace particulas
