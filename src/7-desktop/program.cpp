#include "7-desktop/program.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "2-sim/init.h"
#include "3-canvas/frame.h"
#include "5-os/png_write.h"
#include "4-view/status_text.h"
#include "4-view/window_frame.h"
#include "5-os/clock.h"
#include "5-os/documents_folder.h"
#include "5-os/file_read.h"
#include "5-os/folder.h"
#include "5-os/is_terminal.h"
#include "5-os/process_start.h"
#include "5-os/status_line.h"
#include "5-os/terminal_keys.h"
#include "5-os/whole_file.h"
#include "5-os/window.h"
#include "6-run/output_target.h"
#include "6-run/pace.h"
#include "6-run/quote.h"
#include "6-run/run.h"
#include "6-run/run_record.h"
#include "6-run/summary_file.h"
#include "7-desktop/cli.h"
#include "7-desktop/desktop_loop.h"
#include "7-desktop/exit_status.h"

namespace {

using namespace particulas;

// Set by SIGINT, SIGTERM and SIGHUP: the run then ends after the pass under
// way, as on ESC, with both data files complete and closed.  The handler
// does nothing else: the signal itself breaks off whatever wait is under
// way (the pace, a pause, the display's answer), and the wait looks here.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal_number) { stop_signal = signal_number; }

// A signal the program was started with ignored stays ignored: nohup
// ignores SIGHUP so that the run outlives its terminal, and a shell starts
// a background job of a script with SIGINT ignored, so that Ctrl+C at the
// terminal ends the script and not the job.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction inherited {};
        if (sigaction(signal_number, nullptr, &inherited) != 0) continue;
        if (!(inherited.sa_flags & SA_SIGINFO) && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

const char* signal_name(int signal_number) {
    switch (signal_number) {
    case SIGINT: return "SIGINT (Ctrl+C)";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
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

// The record to replay, read and checked a line at a time, in memory
// bounded by its longest line whatever the file holds; nullopt with the
// run refused.
std::optional<RunRecord> read_replay(const std::string& name, int& status) {
    RecordParse parse;
    int error = 0;
    const ReadOutcome outcome = read_run_record(name, kRecordLimit, parse, &error);
    if (outcome == ReadOutcome::failed) {
        status =
            refuse_value(std::string("cannot read the record ") + quote_argument(name) + ": " + std::strerror(error));
        return std::nullopt;
    }
    if (outcome == ReadOutcome::too_large) {
        status = refuse_value(bare(name) + ": more than 64 MiB, far more than any record holds: not a record");
        return std::nullopt;
    }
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
    std::string on_panel;               // as the panel names it, the home as "~"; "" for here
    bool announce = false;              // a folder of the run's own: say where it is once it is used

    RunFolder() = default;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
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
    folder.on_panel = folder.shown;
    return true;
}

// `path` with the home at its start written "~", as the panel has room for.
std::string from_home(const std::string& path, const std::string& home) {
    if (home.size() > 1 && path.rfind(home, 0) == 0 && (path.size() == home.size() || path[home.size()] == '/')) {
        return std::string(1, '~').append(path, home.size());
    }
    return path;
}

// A run from the menu: a new folder of its own, named by the date, the time
// and the seed, in particulas/ in the user's documents folder, made and
// entered.  `seconds` are those the gas is drawn from.
bool enter_menu_folder(std::int32_t seconds, RunFolder& folder, int& status) {
    const std::string home = home_folder();
    if (home.empty()) {
        status = refuse_value("--from-menu: no home folder to keep the run's files in (HOME is not set)");
        return false;
    }
    folder.origin = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string parent = documents_folder(home) + "/particulas";
    FolderFault fault;
    std::string path;
    if (make_folders(parent, folder.made, &fault)) {
        path = make_new_folder(parent + "/" + run_folder_name(calendar_seconds(), generator_seed(seconds)),
                               folder.made, &fault);
    }
    if (path.empty() || ::chdir(path.c_str()) != 0) {
        if (!path.empty()) fault = {path, errno};
        folder.undo();
        status = refuse_value("--from-menu: cannot make or enter the run's folder " + quote_argument(fault.folder) + ": " +
                              std::strerror(fault.error == EEXIST ? ENOTDIR : fault.error));
        return false;
    }
    folder.shown = path + "/";
    folder.named = "the folder " + quote_argument(path);
    folder.on_panel = from_home(path, home) + "/";
    folder.announce = true;
    return true;
}

// Once the run's files are open in a folder of its own: where they are.
void announce_folder(RunFolder& folder, bool quiet) {
    if (!folder.announce) return;
    folder.announce = false;
    std::string path = folder.shown;
    if (path.size() > 1) path.pop_back();  // the '/' that messages put a name after
    if (!quiet) std::fprintf(stderr, "particulas: this run's files are in %s\n", quote_argument(path).c_str());
}

// Another run holds this folder's pressao.dat: its files are left
// untouched, and the folders made on the way to it are gone again.
int refuse_folder_in_use(RunFolder& folder) {
    folder.undo();
    std::fprintf(stderr,
                 "particulas: another run is writing its files in %s (pressao.dat is locked); "
                 "let it end, or start this run in another folder\n",
                 folder.named.c_str());
    return kStatusFolderInUse;
}

// How the opening of the window stands: the run's files are opened, and its
// held writes made, as soon as the window is open.
enum class Opening { under_way, open, no_window, folder_in_use };

// A desktop run from the command line to its end.
struct Session {
    Options options;
    RunFolder folder;
    std::unique_ptr<Window> window;
    Opening opening = Opening::open;
    std::string no_window_why;
    bool left_behind = false;  // the window's thread is stuck in the display (Window::await_open)
    StatusLine status_line;    // on stderr, for a headless run on a terminal
    std::unique_ptr<Run> run;
    std::unique_ptr<TerminalKeys> terminal;
    // Let go of when the system gives no more memory (out_of_memory).
    std::unique_ptr<char[]> reserve;
};

// Waits for the window's opening to end, if it has not, and opens the
// run's files once it has.
void settle(Session& s) {
    if (s.opening != Opening::under_way) return;
    if (!s.window->await_open([] { return stop_signal != 0; }, &s.no_window_why, &s.left_behind)) {
        s.opening = Opening::no_window;
    } else {
        s.opening = s.run->open_files() ? Opening::open : Opening::folder_in_use;
        if (s.opening == Opening::open) announce_folder(s.folder, s.options.quiet);
    }
}

// A stop signal, the window closed, lost or never open; the status line.
class ProgramWatcher final : public RunWatcher {
public:
    explicit ProgramWatcher(Session& session) : s_(session) {}

    std::optional<RunStop> stop_requested() override {
        if (stop_signal != 0) return RunStop{RunEndCause::signal, signal_name(stop_signal)};
        Window* window = s_.window.get();
        if (window == nullptr) return std::nullopt;
        if (s_.opening == Opening::under_way && window->opening_over()) settle(s_);
        if (s_.opening == Opening::no_window || s_.opening == Opening::folder_in_use) {
            return RunStop{RunEndCause::window, "no window"};
        }
        if (window->lost()) return RunStop{RunEndCause::window, "losing the display"};
        // Ended as wherever else the memory runs out (out_of_memory).
        if (window->out_of_memory()) throw std::bad_alloc();
        if (window->closed()) return RunStop{RunEndCause::window, "closing the window"};
        return std::nullopt;
    }

    void after_pass(const Run& run) override {
        StatusLine& line = s_.status_line;
        if (line.fd < 0 || !status_due(line)) return;
        show(run);
    }

    // A pause or a resume shows at once: no pass comes to show it while
    // paused.
    void waiting(const Run& run) override {
        if (s_.status_line.fd >= 0 && run.front().pace.paused != shown_paused_) show(run);
    }

private:
    void show(const Run& run) {
        StatusLine& line = s_.status_line;
        const RunStatus status{run.passes(), run.last_pass(), run.gas().Ly, run.front().pace.paused,
                               run.gas().measure_every};
        show_status(line, status_line_text(status, run.readings(), status_width(line)));
        shown_paused_ = status.paused;
    }

    Session& s_;
    bool shown_paused_ = false;
};

// The command line read; a status when the program ends here (--help,
// --version, a line at fault).
std::optional<int> parse(int argc, char** argv, Options& options) {
    const ParsedCommandLine parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    // A setting's value that reads but is not allowed is said in one line
    // that says what is: no need of the help.
    if (!parsed.error.empty()) return parsed.bad_values ? refuse_value(parsed.error) : refuse(parsed.error);
    options = parsed.options;
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return kStatusOk;
    }
    if (options.version) {
        std::puts("particulas " PARTICULAS_VERSION);
        return kStatusOk;
    }
    return std::nullopt;
}

// What the options ask of the run.
RunSettings settings_of(Session& s, std::optional<RunRecord> replay) {
    const Options& o = s.options;
    RunSettings settings;
    if (o.seed) settings.seconds = static_cast<std::int32_t>(*o.seed);
    settings.gas = o.gas;
    settings.keys = o.keys;
    settings.replay = std::move(replay);
    settings.replay_name = o.replay;
    settings.sweeps = o.sweeps;
    settings.skip = o.skip;
    settings.table = o.table;
    settings.record = o.record;
    // A window goes at a pace the eye can follow, a headless run flat out,
    // unless --pace says otherwise.
    settings.pace = o.pace.value_or(s.window ? kWindowPace : 0);
    settings.seen = s.window != nullptr || !o.screenshot.empty() || !o.screenshot_window.empty();
    // SDL takes tens of milliseconds to start: the passes begin meanwhile,
    // their writes held until the window is open.
    settings.hold_files = s.window != nullptr;
    // The status line stands on stderr; any message there first clears it.
    settings.before_message = [&s] { clear_status(s.status_line); };
    settings.folder = s.folder.shown;
    settings.folder_named = s.folder.named;
    settings.panel_folder = s.folder.on_panel;
    settings.language =
        o.language.value_or(language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    return settings;
}

// The window, opened at the size of the picture with the panel, which it
// shows at first, blank until the first frame.
void start_window(Session& s) {
    if (s.options.headless) return;
    Frame blank;
    blank.width = kFrameWidth;
    blank.height = kFrameHeight;
    blank.pixels.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0);
    s.window = Window::start(blank);
    s.opening = Opening::under_way;
}

// The replay read, the run's folder entered, the names checked, the window
// begun and the run started; a status when the program ends here.
std::optional<int> start(Session& s, const Sweep& sweep) {
    const Options& o = s.options;
    // The record is read where the program was started, before the run's
    // folder is entered: it is an input, not a file of the run.
    int status = kStatusOk;
    std::optional<RunRecord> replay;
    struct stat replayed {};
    if (!o.replay.empty()) {
        replay = read_replay(o.replay, status);
        if (!replay) return status;
        if (::stat(o.replay.c_str(), &replayed) != 0) replayed = {};
    }
    // From here on every relative name is taken in the run's folder.
    if (!o.output.empty() && !enter_output_folder(o.output, s.folder, status)) return status;
    // A run from the menu reads the clock for its seed here, to name its
    // folder by it.
    std::optional<std::int32_t> clock_seconds;
    if (o.from_menu) {
        if (!o.seed && !replay) clock_seconds = calendar_seconds();
        const std::int32_t seconds = replay ? replay->seed : o.seed ? *o.seed : *clock_seconds;
        if (!enter_menu_folder(seconds, s.folder, status)) return status;
    }
    const NamedOutput outputs[] = {{"--screenshot", o.screenshot},
                                   {"--screenshot-window", o.screenshot_window},
                                   {"--record", o.record},
                                   {"--table", o.table},
                                   {"--summary", o.summary}};
    if (const std::string clash = output_clash(outputs, replay ? &replayed : nullptr); !clash.empty()) {
        s.folder.undo();
        return refuse(clash);
    }
    // The folder's own files, not the command line, are at fault here.
    if (const std::string clash = data_file_clash(s.folder.named, replay ? &replayed : nullptr, o.replay);
        !clash.empty()) {
        s.folder.undo();
        return refuse_value(clash);
    }
    catch_stop_signals();
    start_window(s);
    if (o.headless && !o.quiet) s.status_line = status_line_on(STDERR_FILENO);
    RunSettings settings = settings_of(s, std::move(replay));
    if (clock_seconds) {
        settings.seconds = clock_seconds;
        settings.seconds_from_clock = true;
    }
    s.run = std::make_unique<Run>(std::move(settings), sweep);
    if (!s.run->start(steady_seconds())) return refuse_folder_in_use(s.folder);
    if (!s.window) announce_folder(s.folder, o.quiet);
    if (s.window) s.run->add_key_source(s.window.get());
    // Headless, the terminal the run was started from is its keyboard.
    if (!s.window) s.terminal = TerminalKeys::open();
    if (s.terminal) s.run->add_key_source(s.terminal.get());
    return std::nullopt;
}

void run(Session& s) {
    // A wait ends early for the window's wakeup or a key on the terminal.
    SteadyClock clock(s.window ? s.window->wakeup() : nullptr, s.terminal ? s.terminal->fd() : -1);
    ProgramWatcher watcher(s);
    run_desktop(*s.run, clock, watcher, s.window.get());
    clear_status(s.status_line);
    // A run may end before its window has opened.
    settle(s);
}

// No window could be had: what the program has always printed when
// graphics mode could not be entered, then the reason.  No file has been
// touched: the run's writes were still held.
int no_window(Session& s) {
    s.folder.undo();
    std::fputs("\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "particulas: no window could be opened: %s; --headless runs without a window\n",
                 s.no_window_why.c_str());
    if (s.left_behind) end_now(kStatusNoWindow);
    return kStatusNoWindow;
}

// The pictures of the last redraw pass, drawn only now; those written, for
// the summary.  A picture that cannot be written makes the status 1.
std::vector<std::string> write_screenshots(Session& s, int& status) {
    std::vector<std::string> written;
    auto write = [&](const std::string& path, const auto& picture) {
        std::string why;
        try {
            if (write_png(picture(), path, &why)) {
                written.push_back(bare(path));
                return;
            }
        } catch (const std::bad_alloc&) {
            // A picture takes memory of its own to be drawn and packed.
            why = "out of memory";
        }
        std::fprintf(stderr, "particulas: cannot write the screenshot: %s: %s\n",
                     file_in_folder(s.folder.shown, path).c_str(), why.c_str());
        status = kStatusFileFailed;
    };
    if (!s.options.screenshot.empty()) write(s.options.screenshot, [&s] { return view_of(s.run->picture()); });
    if (!s.options.screenshot_window.empty()) {
        write(s.options.screenshot_window, [&s] { return view_of(s.run->picture_with_panel()); });
    }
    return written;
}

// The summary file (--summary), the last file of the run, with the status
// the program ends with; one that cannot be written makes the status 1.
// The files written, for the terminal's summary.
void write_summary(const Session& s, std::vector<std::string>& written, int& status) {
    if (s.options.summary.empty()) return;
    const std::string text = summary_file_text(*s.run, {PARTICULAS_VERSION, status, written});
    std::string why;
    if (write_whole_file(s.options.summary, text, &why)) {
        written.push_back(bare(s.options.summary));
        return;
    }
    std::fprintf(stderr, "particulas: cannot write the summary: %s: %s\n",
                 file_in_folder(s.folder.shown, s.options.summary).c_str(), why.c_str());
    status = kStatusFileFailed;
}

// The run's files closed, the screenshots and the summary written, the
// window gone: the exit status.
int finish(Session& s) {
    if (s.opening == Opening::no_window) return no_window(s);
    if (s.opening == Opening::folder_in_use) return refuse_folder_in_use(s.folder);
    Run& run = *s.run;
    run.finish();
    int status = run.files_failed() ? kStatusFileFailed : kStatusOk;
    if (s.window && s.window->lost()) {
        std::fprintf(stderr, "particulas: lost the display: the connection to %s broke; the run ended as on ESC, "
                             "with its files complete\n", s.window->shown_on().c_str());
        if (status == kStatusOk) status = kStatusLostDisplay;
    }
    std::vector<std::string> written = write_screenshots(s, status);
    write_summary(s, written, status);
    if (!s.options.quiet && is_terminal(STDERR_FILENO)) {
        RunSummary summary = run.summary();
        summary.files.insert(summary.files.end(), written.begin(), written.end());
        std::fputs(summary_text(summary).c_str(), stderr);
    }
    run.leave_graphics();
    // Everything of the run is written: the window goes, and the process
    // with it, without waiting for SDL's teardown.
    if (s.window) {
        s.window->close_before_exit();
        end_now(status);
    }
    return status;
}

// What the reserve holds: enough for the files to be closed and one line
// said, whatever else the run had.
constexpr std::size_t kMemoryReserve = 256u << 10;

// Ends the run where the memory ran out, if it had begun, and says where
// that was; whether it had begun.  Before the run began nothing is asked of
// the heap: there may be no reserve to have let go of.
bool say_memory_ran_out(Session& s) {
    Run* run = s.run.get();
    if (run == nullptr || !run->files_open()) {
        s.folder.undo();
        std::fputs("particulas: out of memory before the run began: the system would give the program no more; "
                   "no file was touched\n",
                   stderr);
        return false;
    }
    const bool ended = run->ended();
    run->stop(RunEndCause::memory, "running out of memory");
    run->finish();
    const bool pictures = !s.options.screenshot.empty() || !s.options.screenshot_window.empty();
    std::fprintf(stderr, "particulas: out of memory %s pass %ld: the system would give the program no more; %s\n",
                 ended ? "after the run's last" : "at", run->passes(),
                 ended      ? "its files are complete"
                 : pictures ? "the run ended there as on ESC, with its files complete, and no screenshot was drawn"
                            : "the run ended there as on ESC, with its files complete");
    return true;
}

// The summary file of a run that ran out of memory, if the little memory
// it takes is there.
void summarise_memory_end(const Session& s) {
    try {
        std::vector<std::string> none;
        int status = kStatusOutOfMemory;
        write_summary(s, none, status);
    } catch (const std::bad_alloc&) {
        std::fputs("particulas: cannot write the summary: out of memory\n", stderr);
    }
}

// The system gave no more memory, wherever the program asked for it: the
// reserve goes, so that the run can end as on ESC, its files closed in
// their order (the record with its end), and one line says so.  No
// screenshot is drawn, as a picture takes memory; the summary file, a few
// lines, is written as at every end of a run, its status 5 whatever became
// of it, and the terminal's summary is left out.
int out_of_memory(Session& s) {
    s.reserve.reset();
    clear_status(s.status_line);
    try {
        if (say_memory_ran_out(s)) summarise_memory_end(s);
    } catch (const std::bad_alloc&) {
        std::fputs("particulas: out of memory\n", stderr);
    }
    if (s.run) s.run->leave_graphics();
    if (s.window) {
        s.window->close_before_exit();
        end_now(kStatusOutOfMemory);
    }
    return kStatusOutOfMemory;
}

}  // namespace

namespace particulas {

int run_program(int argc, char** argv, const Sweep& sweep) {
    fill_standard_descriptors();
    ignore_write_signals();
    Session session;
    try {
        session.reserve = std::make_unique<char[]>(kMemoryReserve);
        if (const std::optional<int> done = parse(argc, argv, session.options)) return *done;
        if (const std::optional<int> refused = start(session, sweep)) return *refused;
        run(session);
        return finish(session);
    } catch (const std::bad_alloc&) {
        return out_of_memory(session);
    }
}

}  // namespace particulas
