#include "6-run/earlier_histograms.h"

#include <algorithm>
#include <charconv>

#include "6-run/histogram_file.h"
#include "5-os/folder.h"

namespace particulas {

namespace {

constexpr const char* kListHead =
    "# Histograms of an earlier run, found in this folder when the run that wrote pressao.dat began.\n"
    "# That run writes its own histograms over them as they take their numbers; these it has not\n"
    "# replaced (yet), and particulas-plot leaves them out.\n";

// The list on disk as it now stands, those replaced left out; or no list
// at all once none is left.
void write_list(EarlierHistograms& earlier, FileFaults& faults) {
    earlier.crossed_out = 0;
    if (earlier.listed == 0) {
        earlier.list.close();
        remove_regular_file(kEarlierHistogramsFile);
        return;
    }
    std::string text = kListHead;
    // Every "\n" reaches the file as CR LF: the lines are found by where
    // they stand there.
    auto on_disk = static_cast<off_t>(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (std::size_t n = 0; n < earlier.numbers.size(); ++n) {
        if (earlier.line_at[n] < 0) continue;
        const std::string name = histogram_name(earlier.numbers[n]);
        earlier.line_at[n] = on_disk;
        on_disk += static_cast<off_t>(name.size() + 2);
        text += name + "\n";
    }
    earlier.list.open(kEarlierHistogramsFile);
    earlier.list.write(text.data(), text.size());
    report_failure(faults, RunFile::earlier_list, earlier.list);
}

// Crosses out the line of earlier histogram `n` where it stands; the list
// is written again instead once more are crossed out than left, or when it
// is no longer the run's file to write in place (a FIFO, or removed or
// replaced meanwhile).  A list that failed is written again only then: it
// stays named as failed, and each histogram still costs the same.
void cross_out(EarlierHistograms& earlier, FileFaults& faults, std::size_t n) {
    const off_t at = earlier.line_at[n];
    earlier.line_at[n] = -1;
    --earlier.listed;
    ++earlier.crossed_out;
    TextFile& list = earlier.list;
    if (earlier.listed == 0 || earlier.crossed_out > earlier.listed ||
        (!list.failed() && (!list.is_regular() || !list.in_place()))) {
        write_list(earlier, faults);
        return;
    }
    std::string blank(histogram_name(earlier.numbers[n]).size(), ' ');
    blank[0] = '#';
    list.overwrite(at, blank);
    report_failure(faults, RunFile::earlier_list, list);
}

}  // namespace

std::optional<std::int16_t> histogram_number(std::string_view name) {
    constexpr std::string_view head = "VEL_", tail = ".DAT";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) {
        return std::nullopt;
    }
    const std::string_view number = name.substr(head.size(), name.size() - head.size() - tail.size());
    long index = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (error != std::errc() || end != number.data() + number.size() || index < -32768 || index > 32767) {
        return std::nullopt;
    }
    // Spelled as the histogram spells it: no sign but a minus, no leading zero.
    if (histogram_name(static_cast<std::int16_t>(index)) != name) return std::nullopt;
    return static_cast<std::int16_t>(index);
}

std::vector<std::int16_t> histogram_numbers(const std::vector<std::string>& names) {
    std::vector<std::int16_t> numbers;
    for (const std::string& name : names) {
        if (const auto number = histogram_number(name)) numbers.push_back(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void begin_earlier_histograms(EarlierHistograms& earlier, FileFaults& faults, std::vector<std::int16_t> numbers) {
    earlier.numbers = std::move(numbers);
    earlier.line_at.assign(earlier.numbers.size(), 0);
    earlier.listed = earlier.numbers.size();
    faults.reported[static_cast<std::size_t>(RunFile::earlier_list)] = false;
    write_list(earlier, faults);
}

void earlier_histogram_replaced(EarlierHistograms& earlier, FileFaults& faults, std::int16_t index) {
    const auto& numbers = earlier.numbers;
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), index);
    if (found == numbers.end() || *found != index) return;
    const auto n = static_cast<std::size_t>(found - numbers.begin());
    if (earlier.line_at[n] >= 0) cross_out(earlier, faults, n);
}

std::string earlier_histograms_note(const std::vector<std::int16_t>& numbers) {
    const std::size_t count = numbers.size();
    std::string which;
    if (count == 1) {
        which = std::string("a histogram of an earlier run, ") + histogram_name(numbers.front());
    } else {
        which = std::to_string(count) + " histograms of an earlier run, ";
        if (numbers.back() - numbers.front() + 1 == static_cast<int>(count)) {
            which += histogram_name(numbers.front()) + " to " + histogram_name(numbers.back());
        } else {
            for (std::size_t n = 0; n + 1 < count && n < 3; ++n) which += histogram_name(numbers[n]) + ", ";
            which += count > 4 ? "... " : "";
            which += histogram_name(numbers.back());
        }
    }
    return "holds " + which + ": this run writes its own over them as its histograms take their numbers, " +
           "and until then lists them in " + kEarlierHistogramsFile + ", so that particulas-plot leaves them out";
}

}  // namespace particulas
