// The events of a run that change the gas between sweeps: heat (T up by
// 10 %) and cool (T down by 10 %), from the keys > . and < , of a window,
// a terminal or a page, the page's buttons, --key PASS:heat and
// --key PASS:cool, or a record.
//
// They are the simulation's own, as key codes are, but never enter the key
// buffer: every event that came before the key poll of a pass is applied in
// that poll, in the order they came, before the poll reads a code; the
// record keeps each with its pass, and a replay applies it in the same
// poll, so that its bytes are the run's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "2-sim/gas.h"
#include "5-os/front_keys.h"

namespace particulas {

enum class GasEvent : std::uint8_t { heat, cool };

// "heat", "cool": as a record writes them and --key takes them.
const char* gas_event_name(GasEvent event);
// The event named so, in any case ("heat", "COOL"); nullopt for any other.
std::optional<GasEvent> gas_event_named(std::string_view name);
// The event a front key stands for, if any.
std::optional<GasEvent> gas_event_of(FrontKey key);

// Applies the event to the gas (2-sim/heat.h).  Its velocities change: a
// sweep that learns from the sweeps before must forget what it learnt.
void apply_gas_event(Gas& gas, GasEvent event);

}  // namespace particulas
