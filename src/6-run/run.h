// A run, from its start to its closing: the one object that holds the
// state of a run and keeps its order, whichever front end drives it (the
// desktop program in its window or on its terminal, the page in a browser,
// the program under node, a test).
//
//   start()   graphics mode and the header; the gas drawn from the seed;
//             the keys of the command line, or of a record, queued; the
//             data files created or emptied, then the table and the record
//             (or every write held until open_files(), while a window that
//             decides whether there is a run at all opens)
//   pass()    one pass: count it in `h` and, on every tenth, keep the box
//             as the previous sweep left it; one sweep, with its records
//             when a measurement falls due; with collisions, a round of
//             them (2-sim/collisions.h), counted towards the next
//             measurement; in its key poll, the gas's
//             events that came (heat, cool: 6-run/gas_event.h), then one
//             key code at most:
//               H, h  write a velocity histogram VEL_<numero_arquivo>.DAT
//               I, i  reverse the piston
//               ESC   end the run
//             Any other code is consumed and ignored.  A key without a
//             character code arrives as 0 and then its scan code, each
//             handled on a pass of its own, so Up (72) acts as H and PgUp
//             (73) as I, as on the console.  The run ends with the pass
//             that read ESC, or with its last pass (--sweeps, or the end of
//             the record it replays).
//   stop()    the run ends between passes, from outside: a signal, the
//             window closed or lost, the page left
//   finish()  the data files, the table and the record closed, in that
//             order, the record with the run's end
//
// Nothing in a pass waits, and nothing here reads a clock but the
// calendar's seconds the gas is drawn from when no seed is given: the
// front end hands in the time (seconds on its own steady clock) and the
// live key sources, asks when the next pass is due (the pace, a pause, and
// an ESC waiting in the key buffer) and takes the pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "2-sim/collisions.h"
#include "2-sim/gas.h"
#include "2-sim/readings.h"
#include "2-sim/settings.h"
#include "3-canvas/graphics.h"
#include "4-view/box_view.h"
#include "4-view/panel.h"
#include "4-view/status_text.h"
#include "4-view/window_frame.h"
#include "5-os/key_source.h"
#include "6-run/data_files.h"
#include "6-run/file_faults.h"
#include "6-run/front_state.h"
#include "6-run/held_writes.h"
#include "6-run/histogram_file.h"
#include "6-run/keyboard.h"
#include "6-run/run_record.h"
#include "6-run/run_statistics.h"
#include "6-run/table_file.h"

namespace particulas {

inline constexpr int kKeyH = 72, kKeyh = 104, kKeyI = 73, kKeyi = 105, kKeyEsc = 27;

// How the run advances its gas.  `step`: one sweep, true when a
// measurement was made and its records are due.  `forget`: called whenever
// the run writes the velocities between sweeps (heat, cool, a round of
// collisions), for a sweep that learns from the sweeps before; empty for
// one that learns nothing.  `forget_particles`, where given, is called in
// its place after a round of collisions, with the particles the round
// wrote (increasing, each once): a sweep that can forget particle by
// particle keeps what it knows of the rest.
// The program passes the fast sweep with its cache and forget_steps on it
// (2-sim/fast/fast_sweep.h), the plain-step program `plain_sweep`
// (2-sim/step.h) alone.
struct Sweep {
    template <class Step>
        requires std::is_invocable_r_v<bool, Step&, Gas&>
    Sweep(Step step, std::function<void()> forget = {},  // NOLINT: a sweep alone is a Sweep
          std::function<void(const std::vector<int>&)> forget_particles = {})
        : step(std::move(step)), forget(std::move(forget)), forget_particles(std::move(forget_particles)) {}

    std::function<bool(Gas&)> step;
    std::function<void()> forget;
    std::function<void(const std::vector<int>&)> forget_particles;
};

// What a run is asked to be.  Everything not given is what the program has
// always done.
struct RunSettings {
    // The seconds the gas is drawn from (the seed is their low 16 bits);
    // nullopt: the calendar's, read at the start.
    std::optional<std::int32_t> seconds;
    // The gas's settings (2-sim/settings.h), ones settings_faults finds
    // good; a replay takes its record's instead.
    GasSettings gas;
    // Keys typed by the command line, each before the key poll of its pass.
    std::vector<ScriptedKey> keys;
    // A record run again: its seed, its settings, its keys and events and
    // nothing live, its end.
    std::optional<RunRecord> replay;
    std::string replay_name;  // the record's file, as the summary names it
    // End after this pass, as if ESC were read in its key poll; 0: no end
    // but ESC.  A replay ends at its record's end, or here if earlier.
    long sweeps = 0;
    // Measurements left out of the summary file's statistics (--skip).
    std::int64_t skip = 0;

    std::string table;   // the CSV table to write (--table); "" none
    std::string record;  // the record to write (--record); "" none

    double pace = 0;     // sweeps a second to start at; 0 flat out
    bool panel = true;   // the panel starts shown
    Language language = Language::english;  // the panel's
    // Where the panel says the files are ("~/Documents/particulas/...");
    // "" says nothing: they are where the run was started.
    std::string panel_folder;
    // Someone may see the picture (a window, a screenshot): the box is kept
    // at every redraw pass.  Nothing is kept when nobody will see it.
    bool seen = true;
    // Every write waits until open_files(): a window is still opening.
    bool hold_files = false;

    // Where a file that cannot be written is named (FileFaults).
    std::FILE* messages = stderr;
    std::function<void()> before_message;
    std::string folder;                      // "out/run1/", as messages name a file there; "" for here
    std::string folder_named = "this folder";  // or "the folder 'out/run1'"
    // The seconds were read from the calendar by the caller, not given:
    // the summary says the seed came from the clock.
    bool seconds_from_clock = false;
};

// The last pass of a run, what ended it there, and in the summary's words.
struct RunEnd {
    long passes = 0;
    RunEndCause cause = RunEndCause::esc;
    std::string ended_by = "ESC";
};

class Run {
public:
    Run(RunSettings settings, Sweep sweep);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run();

    // The start, in its order, with the pace set from `now`.  False, with
    // no file touched, when another run is writing its files in the folder.
    bool start(double now);
    // The files of a run that held its writes, opened now and the held
    // writes made.  False, with no file touched, as start().
    bool open_files();

    // The front end's live keys: polled at every key poll and by pump_keys;
    // their front keys (pace, pause, panel) taken with take_front_keys.
    void add_key_source(KeySource* source);
    void pump_keys();
    bool front_keys_waiting() const;
    void take_front_keys(double now);
    void take_front_key(FrontKey key, double now);

    // When the next pass may start: at once while an ESC waits in the key
    // buffer (the passes then run on, unpaced, to the key poll that reads
    // it, as they would have), never while paused, else at the pace.
    double next_pass_at(double now);
    bool pass_due(double now) { return next_pass_at(now) <= now; }
    // Counts the pace reached by `now`.
    void note_pace(double now);

    // One pass.  False when the run has ended, with it or before it.
    bool pass();
    // The passes due by `now`, at most `most`: how many ran.
    long run_due(double now, long most);
    // Ends the run after the passes run so far; nothing once it has ended.
    void stop(RunEndCause cause, std::string ended_by);
    // Closes the run's files; once, and only when they were opened.  A run
    // that has not ended ends here as a window closed under it.
    void finish();
    // Leaves graphics mode: the screen is blank from here on.
    void leave_graphics();

    bool ended() const { return ended_; }
    const RunEnd& end() const { return end_; }
    long passes() const { return passes_; }
    // The pass the run ends after (--sweeps, a record's end); 0: no end.
    long last_pass() const { return last_pass_; }
    std::uint16_t seed() const { return seed_; }
    const Gas& gas() const { return gas_; }
    // The gas to set a state of a test's own after start(), one the run
    // would reach only after hours (a counter about to wrap, the piston at
    // its bound).  Whatever writes a particle there must make the fast
    // sweep forget its steps first (2-sim/fast/fast_sweep.h).
    Gas& gas() { return gas_; }
    const Readings& readings() const { return readings_; }
    // The settings the gas was started with (a replay's, its record's).
    const GasSettings& gas_settings() const { return gas_settings_; }
    const RunStatistics& statistics() const { return statistics_; }
    const RunSettings& settings() const { return settings_; }
    // The key codes and the gas events the run was given before it
    // started (a replay's, its record's, which its keyboard now holds).
    std::size_t keys_given() const { return keys_given_; }
    std::size_t events_given() const { return events_given_; }
    const FrontState& front() const { return front_; }
    // Redraw passes that kept the box: the picture changes with it.
    std::uint64_t box_taken() const { return box_.taken; }
    bool files_failed() const { return faults_.failed; }
    // The run's files were opened (and so are complete once finish() is done).
    bool files_open() const { return files_open_; }
    // The run's files that cannot be written now.
    std::vector<std::string> failing_files() const;
    // What the panel shows besides the readings.
    PanelData panel_data() const;
    // The language the panel speaks from its next drawing on.
    void set_language(Language language) { settings_.language = language; }
    // The scales the panel's graphs have grown to so far.
    const PanelScales& panel_scales() const { return scales_; }

    // The picture, with the box as the last redraw pass kept it.
    const Graphics& picture();
    // The panel, drawn anew from the run as it stands.
    const PanelCanvas& panel();
    // The picture with the panel to its right, as one frame.
    const WindowFrame& picture_with_panel();
    // What the summary says of the run, its files as far as the run wrote
    // them; a front end adds the files it wrote besides.
    RunSummary summary() const;
    // The files the run wrote whole, as the summary lists them: a file that
    // failed was named when it failed, and is left out.  The histograms
    // are one entry in words ("VEL_0.DAT ... VEL_4.DAT"), or none with
    // `histograms` false, for a list of names alone.
    std::vector<std::string> files_written(bool histograms = true) const;
    std::int64_t histograms_written() const { return histograms_.written; }

private:
    void queue_keys();
    void keep_picture();
    void measured();
    void collide_particles();
    bool poll_keys();
    void apply_events();
    bool handle_key(int code);
    void histograma();
    RunEnd last_pass_end() const;

    RunSettings settings_;
    Sweep sweep_;
    GasSettings gas_settings_;
    Gas gas_;
    std::unique_ptr<Graphics> screen_;
    BoxSnapshot box_;               // as the last redraw pass kept it
    std::uint64_t box_drawn_ = 0;   // the snapshot the screen shows
    std::unique_ptr<PanelCanvas> panel_;   // made when first drawn
    PanelScales scales_;                   // the panel's graphs', grown as they are drawn
    std::unique_ptr<WindowFrame> frame_;   // likewise
    Keyboard keyboard_;
    FrontState front_;
    Readings readings_;
    // The collisions' search, kept from round to round; the particles the
    // last round wrote; the collisions since the last measurement.
    CollisionScratch collision_scratch_;
    std::vector<int> collided_;
    std::int64_t collisions_ = 0;
    RunStatistics statistics_;
    std::size_t keys_given_ = 0;
    std::size_t events_given_ = 0;
    FileFaults faults_;
    HeldWrites held_;
    DataFiles files_;
    HistogramFiles histograms_;
    TableFile table_;
    RecordFile record_;
    std::uint16_t seed_ = 0;
    long last_pass_ = 0;
    long passes_ = 0;
    bool ended_ = false;
    RunEnd end_;
    bool files_open_ = false;
    bool closed_ = false;
};

}  // namespace particulas
