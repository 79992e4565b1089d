// The run a page holds, behind the small C API the page's script calls
// (platform/web/page.js, through the WebAssembly module's exports).
//
// One run at a time lives in the module.  Its files are written into a
// folder of the module's in-memory file system, with the same code and so
// the same bytes as the desktop program's; the page reads them from there
// when the user downloads them.  The page decides when passes run (so many
// per animation frame as its pace asks for); the run decides everything
// else exactly as the desktop run loop does.
//
// The functions compile natively as well, so that the unit tests can hold a
// page's run to the golden runs without a browser.
#pragma once

#include <cstdint>

namespace particulas {
struct PageRun;

// Besides the data files, a page's run writes these in its folder, as
// --table and --record would.
inline constexpr const char* kPageTable = "table.csv";
inline constexpr const char* kPageRecord = "record.txt";
}

extern "C" {

// Called by the page when a run starts ("new run", or the address's
// ?seed=N&sweeps=N).  `seed` 0..65535, or -1 for the clock; `sweeps` ends
// the run after that pass as if ESC were read then, 0 for no end but ESC.
// `folder` must not exist yet: it is made, and the run's files are written
// into it, its table and its record among them.  nullptr, with a line on stderr, when the folder cannot be made.
particulas::PageRun* page_new_run(int seed, long sweeps, const char* folder);

// Called by the page before it starts another run, or when it leaves: the
// files of a run that is still going are closed, complete, first.  The
// folder and its files stay.
void page_free_run(particulas::PageRun* run);

// Called by the page from an animation frame: runs at most `passes` passes
// and returns how many it ran.  Fewer only when the run ended, by ESC or at
// its sweep count; its data files are then closed and complete.
long page_run_passes(particulas::PageRun* run, long passes);

// Called by the page on a key or an on-screen button: the codes of the key
// named as --key names it ("H", "ESC", "UP", "ALT+F2", "#0") wait for the
// next key poll.  0 for a name that is no key.
int page_key(particulas::PageRun* run, const char* name);

int page_ended(const particulas::PageRun* run);
long page_pass(const particulas::PageRun* run);  // passes run so far
int page_seed(const particulas::PageRun* run);   // the seed that starts the same gas
int page_files_failed(const particulas::PageRun* run);

// The 640 x 480 picture, one colour number 0..15 a byte, row by row: the
// page paints its canvas from it after every frame's passes.
const std::uint8_t* page_picture(const particulas::PageRun* run);
// Draws the panel anew (the pace reached as of now, "paused" when the page
// holds the run) and returns its 320 x 480 pixels, as page_picture's: the
// page calls it for each frame it shows the panel in.
const std::uint8_t* page_draw_panel(particulas::PageRun* run, int paused);
// The 16 colours as 0xRRGGBB, for the page's palette.
std::uint32_t page_palette(int colour);
// Writes the picture as --screenshot writes it; 0 when it cannot.
int page_write_png(const particulas::PageRun* run, const char* path);

}  // extern "C"
