#include "sim/run_loop.h"

#include <cstdint>

#include "display/box_view.h"
#include "measure/histogram.h"
#include "platform/clock.h"
#include "sim/step.h"

namespace particulas {

bool handle_key(Gas& g, DataFiles& files, int code) {
    // The console's code is a byte; the command is told by its low 8 bits.
    g.opcao = static_cast<std::int8_t>(static_cast<std::uint8_t>(code));
    const int key = static_cast<std::uint8_t>(g.opcao);
    if (key == kKeyH || key == kKeyh) {
        histograma(g, files, g.numero_arquivo);
        // A 16-bit counter: after 32767 comes -32768.
        g.numero_arquivo = static_cast<std::int16_t>(static_cast<std::uint16_t>(g.numero_arquivo) + 1u);
    } else if (key == kKeyI || key == kKeyi) {
        g.Vtruvan = -g.Vtruvan;
    } else if (key == kKeyEsc) {
        return true;
    }
    return false;
}

long run_passes(Gas& g, RunIO& io, const RunOptions& options) {
    bool (*const advance)(Gas&) = options.sweep != nullptr ? options.sweep : sweep;
    const double started = steady_seconds();
    long pass = 0;
    for (;;) {
        ++pass;

        g.h = static_cast<std::int16_t>(g.h + 1);
        if (g.h >= kRedrawInterval) {
            g.h = 0;
            // The picture shows the gas as the previous sweep left it.
            if (io.screen != nullptr) redraw_box(*io.screen, g);
        }

        if (advance(g)) write_records(g, io.files);

        // One code per pass at most; the rest wait in the buffer.
        bool end = false;
        if (io.keyboard.kbhit()) end = handle_key(g, io.files, io.keyboard.getch());
        if (end) break;
        if (options.max_passes > 0 && pass >= options.max_passes) break;
        if (options.stop_requested && options.stop_requested()) break;

        if (options.pace > 0) sleep_until_steady(started + static_cast<double>(pass) / options.pace);
    }
    return pass;
}

}  // namespace particulas
