#include "6-run/run.h"

#include <algorithm>
#include <utility>

#include "2-sim/histogram.h"
#include "2-sim/init.h"
#include "4-view/header.h"
#include "5-os/clock.h"
#include "5-os/folder.h"
#include "6-run/earlier_histograms.h"
#include "6-run/panel_data.h"
#include "6-run/quote.h"

namespace particulas {

Run::Run(RunSettings settings, Sweep sweep)
    : settings_(std::move(settings)), sweep_(std::move(sweep)), screen_(std::make_unique<Graphics>()) {
    faults_.messages = settings_.messages;
    faults_.before_message = settings_.before_message;
    faults_.folder = settings_.folder;
    statistics_.skip = settings_.skip;
}

Run::~Run() = default;

bool Run::start(double now) {
    int grdriver = 0, grmode = 0;
    initgraph(*screen_, &grdriver, &grmode, "");
    draw_header(*screen_);
    // The seed of the run is what the generator takes of the seconds: the
    // one --seed takes to draw the same gas again, and the record keeps.
    const std::int32_t seconds = settings_.replay    ? settings_.replay->seed
                                 : settings_.seconds ? *settings_.seconds
                                                     : calendar_seconds();
    seed_ = generator_seed(seconds);
    gas_settings_ = settings_.replay ? settings_.replay->settings : settings_.gas;
    init_gas(gas_, seconds, gas_settings_);
    if (gas_settings_.diameter) box_.sphere_radius = particle_radius(*gas_settings_.diameter);
    queue_keys();
    front_.panel = settings_.panel;
    start_front(front_, settings_.pace, now, 0);
    if (!settings_.hold_files) return open_files();
    held_.hold();
    return true;
}

void Run::queue_keys() {
    last_pass_ = settings_.sweeps;
    if (!settings_.replay) {
        for (const ScriptedKey& key : settings_.keys) {
            keyboard_.schedule(key.pass, key.codes);
            keyboard_.schedule_events(key.pass, key.events);
            keys_given_ += key.codes.size();
            events_given_ += key.events.size();
        }
        return;
    }
    RunRecord& replay = *settings_.replay;
    keys_given_ = replay.keys.size();
    events_given_ = replay.events.size();
    // Handed over whole: a record's keys and events may be many.
    keyboard_.schedule(std::move(replay.keys));
    keyboard_.schedule_events(std::move(replay.events));
    keyboard_.ignore_live_keys();
    last_pass_ = last_pass_ > 0 ? std::min(last_pass_, replay.end_pass) : replay.end_pass;
    // A run stopped before its first pass is replayed as none.
    if (replay.end_pass == 0) stop(replay.end_cause, "the end of the record");
}

bool Run::open_files() {
    // Whether the files hold an earlier run's records is seen before they
    // are emptied, and said after: a run refused leaves them as they are,
    // and says nothing of them.
    const std::vector<std::string> emptied = data_files_with_records();
    if (!open_data_files(files_, faults_)) return false;
    if (!emptied.empty()) say(faults_, settings_.folder_named + " " + emptied_note(emptied));
    const std::vector<std::int16_t> earlier = histogram_numbers(regular_files_in("."));
    if (!earlier.empty()) say(faults_, settings_.folder_named + " " + earlier_histograms_note(earlier));
    begin_earlier_histograms(histograms_.earlier, faults_, earlier);
    if (!settings_.table.empty()) open_table(table_, faults_, settings_.table, gas_settings_.diameter.has_value());
    if (!settings_.record.empty()) open_record(record_, faults_, settings_.record, seed_, gas_settings_);
    files_open_ = true;
    held_.release();
    return true;
}

void Run::add_key_source(KeySource* source) { keyboard_.add_source(source); }

void Run::pump_keys() { keyboard_.pump(); }

bool Run::front_keys_waiting() const { return keyboard_.has_front_keys(); }

void Run::take_front_keys(double now) { particulas::take_front_keys(front_, keyboard_.take_front_keys(), now, passes_); }

void Run::take_front_key(FrontKey key, double now) { particulas::take_front_key(front_, key, now, passes_); }

double Run::next_pass_at(double now) {
    if (keyboard_.holds(static_cast<std::uint8_t>(kKeyEsc))) return now;
    return next_pass_due(front_.pace, now, passes_);
}

void Run::note_pace(double now) { note_pace_reached(front_, now, passes_); }

bool Run::pass() {
    if (ended_) return false;
    ++passes_;
    keep_picture();
    if (sweep_.step(gas_)) measured();
    if (gas_settings_.diameter) collide_particles();
    if (poll_keys()) {
        stop(RunEndCause::esc, "ESC");
    } else if (last_pass_ > 0 && passes_ >= last_pass_) {
        const RunEnd last = last_pass_end();
        stop(last.cause, last.ended_by);
    }
    return !ended_;
}

void Run::keep_picture() {
    gas_.h = static_cast<std::int16_t>(gas_.h + 1);
    if (gas_.h < kRedrawInterval) return;
    gas_.h = 0;
    // The picture shows the gas as the previous sweep left it.
    if (settings_.seen) keep_box(box_, gas_);
}

// The records of the measurement just made, then its reading, then its row
// of the table, each as it is made (or held, in that order).
void Run::measured() {
    build_records(gas_, files_.lines);
    held_.write_or_hold([this](const LineBuffers& lines) { write_records(files_, faults_, lines); }, files_.lines);
    Reading reading = read_measurement(gas_, passes_);
    reading.collisions = collisions_;
    collisions_ = 0;
    add_reading(readings_, reading);
    add_measurement(statistics_, reading);
    if (settings_.table.empty()) return;
    held_.write_or_hold([this](const Reading& row) { write_table_row(table_, faults_, row); }, reading);
}

// A round of collisions after the sweep (and its measurement), which the
// sweep forgets as it can: the particles the round wrote, or every step.
void Run::collide_particles() {
    const bool forgets = sweep_.forget_particles || sweep_.forget;
    const std::int64_t made =
        collide(gas_, *gas_settings_.diameter, collision_scratch_, forgets ? &collided_ : nullptr);
    collisions_ += made;
    if (made == 0) return;
    if (sweep_.forget_particles) {
        sweep_.forget_particles(collided_);
    } else if (sweep_.forget) {
        sweep_.forget();
    }
}

// The key poll: the events that came, all of them; then one code per pass
// at most, the rest wait in the buffer.  What entered the buffer for this
// poll, and the events, go to the record, whatever fed them.  True for ESC.
bool Run::poll_keys() {
    const bool waiting = keyboard_.kbhit();
    if (!settings_.record.empty() && !keyboard_.arrived().empty()) {
        const long pass = passes_;
        held_.write_or_hold(
            [this, pass](const std::vector<std::uint8_t>& codes) { record_keys(record_, faults_, pass, codes); },
            keyboard_.arrived());
    }
    if (!keyboard_.events().empty()) apply_events();
    return waiting && handle_key(keyboard_.getch());
}

// Between two sweeps, as a key code is handled: what the sweep learnt of
// the velocities no longer holds.
void Run::apply_events() {
    for (const GasEvent event : keyboard_.events()) apply_gas_event(gas_, event);
    if (sweep_.forget) sweep_.forget();
    if (settings_.record.empty()) return;
    const long pass = passes_;
    held_.write_or_hold(
        [this, pass](const std::vector<GasEvent>& events) { record_events(record_, faults_, pass, events); },
        keyboard_.events());
}

bool Run::handle_key(int code) {
    // The console's code is a byte; the command is told by its low 8 bits.
    gas_.opcao = static_cast<std::int8_t>(static_cast<std::uint8_t>(code));
    const int key = static_cast<std::uint8_t>(gas_.opcao);
    if (key == kKeyH || key == kKeyh) {
        histograma();
        // A 16-bit counter: after 32767 comes -32768.
        gas_.numero_arquivo = static_cast<std::int16_t>(static_cast<std::uint16_t>(gas_.numero_arquivo) + 1u);
    } else if (key == kKeyI || key == kKeyi) {
        gas_.Vtruvan = -gas_.Vtruvan;
    } else if (key == kKeyEsc) {
        return true;
    }
    return false;
}

// Counts the histogram into the gas now; its file is written now, or once
// the files are open, from the counts of now.
void Run::histograma() {
    ++histograms_.pressed;
    count_histogram(gas_);
    const std::int16_t index = gas_.numero_arquivo;
    held_.write_or_hold(
        [this, index](const VelocityCounts& counts) {
            write_histogram(histograms_, files_.lines, faults_, index, counts);
        },
        histogram_counts(gas_));
}

// A replay that reached its record's last pass ends as its run did.
RunEnd Run::last_pass_end() const {
    if (settings_.replay && passes_ == settings_.replay->end_pass) {
        return {passes_, settings_.replay->end_cause, "the end of the record"};
    }
    return {passes_, RunEndCause::sweeps, "--sweeps"};
}

long Run::run_due(double now, long most) {
    const long before = passes_;
    while (passes_ - before < most && !ended_ && pass_due(now)) pass();
    return passes_ - before;
}

void Run::stop(RunEndCause cause, std::string ended_by) {
    if (ended_) return;
    ended_ = true;
    end_ = {passes_, cause, std::move(ended_by)};
}

void Run::finish() {
    stop(RunEndCause::window, "closing the window");
    if (!files_open_ || closed_) return;
    closed_ = true;
    close_data_files(files_, faults_);
    close_table(table_, faults_);
    close_record(record_, faults_, end_.passes, end_.cause);
    release_folder(files_);
}

void Run::leave_graphics() { closegraph(*screen_); }

std::vector<std::string> Run::failing_files() const {
    std::vector<std::string> names;
    for (const TextFile* file : {&files_.arquivo, &files_.arqPVT, &table_.file, &record_.file}) {
        if (file->failed()) names.push_back(file->name());
    }
    if (!histograms_.failing.empty()) names.push_back(histograms_.failing);
    return names;
}

const Graphics& Run::picture() {
    if (box_.taken != box_drawn_) {
        redraw_box(*screen_, box_);
        box_drawn_ = box_.taken;
    }
    return *screen_;
}

const PanelCanvas& Run::panel() {
    if (!panel_) panel_ = std::make_unique<PanelCanvas>();
    draw_panel(*panel_, panel_data(), readings_, scales_);
    return *panel_;
}

PanelData Run::panel_data() const {
    PanelData data = gather_panel_data(gas_, gas_settings_, passes_, front_, histograms_, failing_files(),
                                       readings_.count > 0 ? readings_.last.collisions : 0);
    data.folder = settings_.panel_folder;
    data.language = settings_.language;
    return data;
}

const WindowFrame& Run::picture_with_panel() {
    if (!frame_) frame_ = std::make_unique<WindowFrame>();
    const PanelCanvas& beside = panel();
    compose_frame(*frame_, picture(), beside);
    return *frame_;
}

std::vector<std::string> Run::files_written(bool histograms) const {
    std::vector<std::string> written;
    if (!reported(faults_, RunFile::pressure)) written.push_back(kPressureFile);
    if (!reported(faults_, RunFile::pvt)) written.push_back(kPvtFile);
    const std::string histogram_text =
        histograms ? histogram_files_text(histograms_.written, histograms_.pressed) : "";
    if (!histogram_text.empty()) written.push_back(histogram_text);
    if (!settings_.table.empty() && !reported(faults_, RunFile::table)) written.push_back(bare(settings_.table));
    if (!settings_.record.empty() && !reported(faults_, RunFile::record)) written.push_back(bare(settings_.record));
    return written;
}

RunSummary Run::summary() const {
    RunSummary summary;
    summary.passes = end_.passes;
    summary.particles = particle_count(gas_);
    summary.measure_every = gas_.measure_every;
    summary.ended_by = end_.ended_by;
    summary.readings = &readings_;
    summary.seed = seed_;
    const bool from_clock = !settings_.seconds || settings_.seconds_from_clock;
    summary.seed_from = settings_.replay ? "the record " + quote_argument(settings_.replay_name)
                        : from_clock     ? "the clock; --seed " + std::to_string(seed_) + " draws this gas again"
                                         : "";
    summary.folder = settings_.folder;
    summary.files = files_written();
    return summary;
}

}  // namespace particulas
