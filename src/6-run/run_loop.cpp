#include "6-run/run_loop.h"

#include <cstdint>

#include "6-run/histogram_file.h"

namespace particulas {

bool handle_key(Gas& gas, DataFiles& files, int code) {
    // The console's code is a byte; the command is told by its low 8 bits.
    gas.opcao = static_cast<std::int8_t>(static_cast<std::uint8_t>(code));
    const int key = static_cast<std::uint8_t>(gas.opcao);
    if (key == kKeyH || key == kKeyh) {
        histograma(gas, files, gas.numero_arquivo);
        // A 16-bit counter: after 32767 comes -32768.
        gas.numero_arquivo = static_cast<std::int16_t>(static_cast<std::uint16_t>(gas.numero_arquivo) + 1u);
    } else if (key == kKeyI || key == kKeyi) {
        gas.Vtruvan = -gas.Vtruvan;
    } else if (key == kKeyEsc) {
        return true;
    }
    return false;
}

bool run_pass(Gas& gas, const Sweep& sweep, RunIO& io, long pass) {
    if (io.progress != nullptr) io.progress->pass = pass;

    gas.h = static_cast<std::int16_t>(gas.h + 1);
    if (gas.h >= kRedrawInterval) {
        gas.h = 0;
        // The picture shows the gas as the previous sweep left it.
        if (io.box != nullptr) keep_box(*io.box, gas);
    }

    if (sweep(gas)) {
        write_records(gas, io.files);
        if (io.readings != nullptr || io.table != nullptr) {
            const Reading reading = read_measurement(gas, pass);
            if (io.readings != nullptr) add_reading(*io.readings, reading);
            if (io.table != nullptr) write_table_row(*io.table, io.files, reading);
        }
    }

    // One code per pass at most; the rest wait in the buffer.
    const bool waiting = io.keyboard.kbhit();
    if (io.record != nullptr && !io.keyboard.arrived().empty()) {
        record_keys(*io.record, io.files, pass, io.keyboard.arrived());
    }
    return waiting && handle_key(gas, io.files, io.keyboard.getch());
}

RunEnd run_passes(Gas& gas, const Sweep& sweep, RunIO& io, const RunOptions& options) {
    for (long pass = 1;; ++pass) {
        if (options.before_pass && !options.before_pass(pass - 1)) return {pass - 1, RunEnd::By::stop_requested};
        if (run_pass(gas, sweep, io, pass)) return {pass, RunEnd::By::esc};
        if (options.max_passes > 0 && pass >= options.max_passes) return {pass, RunEnd::By::max_passes};
        if (options.stop_requested && options.stop_requested()) return {pass, RunEnd::By::stop_requested};
        if (options.after_pass) options.after_pass(pass);
    }
}

}  // namespace particulas
