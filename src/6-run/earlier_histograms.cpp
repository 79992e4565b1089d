#include "6-run/earlier_histograms.h"

#include <algorithm>
#include <charconv>

#include "6-run/histogram_file.h"
#include "5-os/folder.h"

namespace particulas {

namespace {

// The list on disk as `earlier.numbers` now stands, or no list at all.
void write_list(const EarlierHistograms& earlier, FileFaults& faults) {
    if (earlier.numbers.empty()) {
        remove_regular_file(kEarlierHistogramsFile);
        return;
    }
    std::string text =
        "# Histograms of an earlier run, found in this folder when the run that wrote pressao.dat began.\n"
        "# That run writes its own histograms over them as they take their numbers; these it has not\n"
        "# replaced (yet), and particulas-plot leaves them out.\n";
    for (const std::int16_t number : earlier.numbers) text += histogram_name(number) + "\n";
    TextFile list;
    list.open(kEarlierHistogramsFile);
    list.write(text.data(), text.size());
    list.close();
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
    faults.reported[static_cast<std::size_t>(RunFile::earlier_list)] = false;
    write_list(earlier, faults);
}

void earlier_histogram_replaced(EarlierHistograms& earlier, FileFaults& faults, std::int16_t index) {
    auto& numbers = earlier.numbers;
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), index);
    if (found == numbers.end() || *found != index) return;
    numbers.erase(found);
    write_list(earlier, faults);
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
