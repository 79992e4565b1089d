/*
 * Maps names and front keys to gas events and applies them to the gas; the names come from one
 * function, so writing and reading agree.
 */
#include "6-run/gas_event.h"

#include <algorithm>
#include <cctype>

#include "2-sim/heat.h"

namespace particulas {

const char* gas_event_name(GasEvent event) { return event == GasEvent::heat ? "heat" : "cool"; }

std::optional<GasEvent> gas_event_named(std::string_view name) {
    for (const GasEvent event : {GasEvent::heat, GasEvent::cool}) {
        const std::string_view known = gas_event_name(event);
        // Sizes are compared first because std::equal reads `known` for the whole length of
        // `name`: "heater" would run past "heat".
        const bool same = name.size() == known.size() &&
                          std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
                              // Only the given letter is lowered, so known names must be lower
                              // case; the cast keeps negative chars out of tolower.
                              return std::tolower(static_cast<unsigned char>(a)) == b;
                          });
        if (same) return event;
    }
    return std::nullopt;
}

std::optional<GasEvent> gas_event_of(FrontKey key) {
    if (key == FrontKey::Heat) return GasEvent::heat;
    if (key == FrontKey::Cool) return GasEvent::cool;
    return std::nullopt;
}

void apply_gas_event(Gas& gas, GasEvent event) {
    if (event == GasEvent::heat) {
        heat(gas);
    } else {
        cool(gas);
    }
}

}  // namespace particulas
