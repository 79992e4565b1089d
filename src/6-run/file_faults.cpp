/*
 * Turns a TextFile's failure into one line on the message stream and a lasting `failed` mark,
 * silencing repeats for files that have a RunFile slot.
 */
#include "6-run/file_faults.h"

#include "6-run/quote.h"

namespace particulas {

namespace {

void say_failure(FileFaults& faults, const TextFile& file, const char* outcome) {
    faults.failed = true;
    say(faults, "cannot write " + file_in_folder(faults.folder, file.name()) + ": " + file.reason() + "; " + outcome);
}

}  // namespace

void report_failure(FileFaults& faults, RunFile which, const TextFile& file, const char* outcome) {
    // A reference, so setting it below marks the array itself; begin_earlier_histograms() clears
    // the list's slot again.
    bool& named = faults.reported[static_cast<std::size_t>(which)];
    if (!file.failed() || named) return;
    named = true;
    say_failure(faults, file, outcome);
}

void report_failure(FileFaults& faults, const TextFile& file, const char* outcome) {
    if (file.failed()) say_failure(faults, file, outcome);
}

bool reported(const FileFaults& faults, RunFile which) { return faults.reported[static_cast<std::size_t>(which)]; }

void say(FileFaults& faults, const std::string& text) {
    // say_failure() has set `failed` by now, so a null stream loses the line, not the status.
    if (faults.messages == nullptr) return;
    if (faults.before_message) faults.before_message();
    std::fprintf(faults.messages, "particulas: %s\n", text.c_str());
    std::fflush(faults.messages);
}

}  // namespace particulas
