// The run a page holds, behind the small C API the page's script calls
// (7-web/script/, through the WebAssembly module's exports).
//
// One run at a time lives in the module: the desktop program's run
// (6-run/run.h), started, ended and closed by the same object in the same
// order.  Its files are written into a folder of the module's in-memory
// file system, with the same code and so the same bytes as the desktop
// program's; the page reads them from there when the user downloads them.
// Each animation frame the page asks the run to go on: the run takes the
// front end's keys (pace, pause, panel), runs the passes due (at its pace,
// or at once up to an ESC waiting) and keeps the box for the next picture,
// as the desktop loop has it do between its sleeps.  Times are seconds on
// the page's steady clock, handed in: nothing here reads a clock, so that a
// test can drive a page's run frame by frame as a browser would.
//
// The functions compile natively as well, so that the unit tests can hold a
// page's run to the golden runs without a browser.
#pragma once

#include <cstddef>
#include <cstdint>

namespace particulas {
struct PageRun;

// Besides the data files, a page's run writes these in its folder, as
// --table and --record would.
inline constexpr const char* kPageTable = "table.csv";
inline constexpr const char* kPageRecord = "record.txt";

// The fields of each measurement page_measurements() holds, in its order
// (7-web/script/measurements.js reads them by these names).
inline constexpr const char* kPageMeasurementFields[] = {"k", "pass", "Ly", "V", "Pre_x", "Pre_y", "Pre_z",
                                                         "P", "T", "PVT", "Tx", "Ty", "Tz"};
}  // namespace particulas

extern "C" {

// Called by the page when a run starts ("new run", or the address's
// ?seed=N&sweeps=N&pace=N).  `seed` 0..65535, or -1 for the clock;
// `sweeps` ends the run after that pass as if ESC were read then, 0 for no
// end but ESC; `pace` sweeps a second to start at, 0 flat out, -1 the
// window's own pace, from `now`; `panel` whether the panel starts shown.  `folder` must
// not exist yet: it is made, and the run's files are written into it, its
// table and its record among them.  nullptr, with a line on stderr, when
// the folder cannot be made.
particulas::PageRun* page_new_run(int seed, long sweeps, double pace, int panel, double now, const char* folder);

// The gas's settings as the page's address gives them, decoded:
// "particles=4000&piston=elastic&height=150&collisions=10", each name an
// option's without its "--" (particles, temperature, height,
// piston-speed, piston, measure-every, collisions: the particles'
// diameter), "" for none.  1 when every one reads and is allowed; else 0,
// with a line on stderr for each bad value, as the command line says it ("particulas: particles is 0: a whole number from 1 to
// 10000000").
int page_settings_good(const char* settings);
// page_new_run with those settings: the same settings write the same bytes
// as the desktop program's --particles, --temperature and the rest.
// nullptr, with the lines of page_settings_good on stderr, when they are
// not good, or when the folder cannot be made.
particulas::PageRun* page_new_run_with_settings(int seed, long sweeps, double pace, int panel, double now,
                                                const char* folder, const char* settings);

// Called by the page before it starts another run, or when it leaves: the
// files of a run that is still going are closed, complete, first, its
// record ended as a window's closed under it.  The folder and its files
// stay.
void page_free_run(particulas::PageRun* run);

// Called by the page from each animation frame, at `now`, as often as the
// frame has time for: takes the front end's keys that came since, then
// runs the passes due by `now`, at most `most` of them, and returns how many
// it ran (fewer than `most`: none is due any more, or the run has ended).
// Paused, none is due, unless an ESC waits in the key buffer: the passes
// then run on up to the key poll that reads it, as on the desktop.  A run
// that has ended runs no pass, its data files closed and complete.
long page_frame(particulas::PageRun* run, double now, long most);

// Called by the page on a key or an on-screen button: the key named as
// --key names it ("H", "ESC", "UP", "ALT+F2", "+", " ", "TAB") waits for
// the next frame.  0 for a name that is no key.
int page_key(particulas::PageRun* run, const char* name);

// Called by the page's heat and cool buttons: every velocity scaled so
// that T rises (heat) or falls (cool) by 10 %, in the key poll of the next
// pass, recorded as an event (6-run/gas_event.h).  The keys > . and < ,
// through page_key do the same.  0 for no run.
int page_heat(particulas::PageRun* run);
int page_cool(particulas::PageRun* run);

// Called by the page when its tab goes to the background: pauses the run.
// 1 when this paused it, 0 when it was paused already (or has ended).
int page_hold(particulas::PageRun* run, double now);

// Called by the page after page_new_run with the browser's language
// (navigator.language, "pt-BR", "en-US", ...): the panel speaks Portuguese
// for "pt" and what begins with it, English for anything else (and before
// this is called).  1 when that is Portuguese, 0 English.
int page_set_language(particulas::PageRun* run, const char* language);

// The run's gas, as its settings have it, for the page's words and plots:
// N, the sweeps per measurement, and the starting T asked for (0: the
// velocities as drawn, whose expected T is 2500/3).
int page_particles(const particulas::PageRun* run);
long page_measure_every(const particulas::PageRun* run);
double page_start_temperature(const particulas::PageRun* run);
// 1 when every setting of the run's gas is the default's (none given, or
// each given as its default): its panel shows no line of them.
int page_default_settings(const particulas::PageRun* run);

int page_ended(const particulas::PageRun* run);
long page_pass(const particulas::PageRun* run);  // passes run so far
int page_seed(const particulas::PageRun* run);   // the seed that starts the same gas
int page_files_failed(const particulas::PageRun* run);
int page_paused(const particulas::PageRun* run);
double page_pace(const particulas::PageRun* run);          // set: sweeps a second, 0 flat out
double page_pace_reached(const particulas::PageRun* run);  // 0 while not known
int page_panel(const particulas::PageRun* run);            // the panel is shown (Tab)
// Whether --pace would take `pace` sweeps a second.
int page_pace_allowed(double pace);

// The 640 x 480 picture as it stands, one colour number 0..15 a byte, row
// by row: the page paints its canvas from it whenever the run has moved.
// The box is drawn here from what the last redraw pass kept.
const std::uint8_t* page_picture(particulas::PageRun* run);
// Draws the panel anew and returns its 320 x 480 pixels, as page_picture's.
const std::uint8_t* page_draw_panel(particulas::PageRun* run);
// The 16 colours as 0xRRGGBB, for the page's palette.
std::uint32_t page_palette(int colour);
// Writes the picture as --screenshot writes it; 0 when it cannot.
int page_write_png(particulas::PageRun* run, const char* path);
// The run's measurements so far, for the page's own plots and readings:
// page_measurement_count() of them, each page_measurement_fields()
// doubles at page_measurements(), in the order of kPageMeasurementFields.
// The values are the ones the data files were written from, at full
// precision.  The pointer moves as the run measures: ask again after each
// frame.
int page_measurement_fields();
long page_measurement_count(const particulas::PageRun* run);
const double* page_measurements(const particulas::PageRun* run);
// The particles' y velocities counted now into the 200 bins of VEL_n.DAT
// (bin j holds j - 100 < Vy <= j - 99), for the page's live histogram.
const std::int32_t* page_velocity_counts(particulas::PageRun* run);
// A gas of hard spheres (collisions=D): D, 0 for free particles; the
// collisions in the last measurement (0 before the first); and the speeds
// counted now into 200 bins of width 1 (bin j holds j < |V| <= j + 1),
// for the Maxwell-Boltzmann curve over them at the last measurement's T
// (2-sim/equilibrium.h has both curves).
double page_diameter(const particulas::PageRun* run);
double page_collisions(const particulas::PageRun* run);
const std::int32_t* page_speed_counts(particulas::PageRun* run);

// The CRC-32 of `size` bytes at `data`, as ZIP and PNG have it: the PNG
// writer's, for the page's archive of a run's files.
std::uint32_t page_crc32(const std::uint8_t* data, std::size_t size);

}  // extern "C"
