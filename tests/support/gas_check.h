// Checks of a whole gas state, shared by the unit and the program tests: a
// hash of every field, a field-by-field comparison that names the first
// difference, and the invariants that hold between any two sweeps of a run.
//
// All three go through gas_fields() (2-sim/gas.h), which does not compile
// while a field of Gas is left out, so a new field cannot escape them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "2-sim/gas.h"

namespace particulas::testing {

namespace detail {

// Calls f(name, field of a, field of b) for every field, in order.
template <typename F>
void for_each_field_pair(const Gas& a, const Gas& b, F&& f) {
    const auto fields_a = gas_fields(a);
    const auto fields_b = gas_fields(b);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(kGasFieldNames[I], std::get<I>(fields_a), std::get<I>(fields_b)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(fields_a)>>{});
}

// A field's elements: a particle array's N floats, a fixed array's
// elements, a single value as one.
template <typename Field>
auto elements(const Field& field) {
    if constexpr (std::is_same_v<Field, ParticleArray>) {
        return std::span<const float>(field.data(), static_cast<std::size_t>(field.size()));
    } else if constexpr (std::is_array_v<Field>) {
        return std::span<const std::remove_all_extents_t<Field>>(field, std::extent_v<Field>);
    } else {
        return std::span<const Field>(&field, 1);
    }
}

template <typename T>
std::string text_of(T value) {
    std::ostringstream out;
    if constexpr (std::is_floating_point_v<T>) {
        out << std::hexfloat << value << " (" << std::defaultfloat << std::setprecision(17) << value << ")";
    } else {
        out << static_cast<long long>(value);
    }
    return out.str();
}

}  // namespace detail

// FNV-1a over the bytes of every field's elements, so that padding plays
// no part; a particle array's size goes first.
inline std::uint64_t hash_state(const Gas& gas) {
    std::uint64_t hash = 14695981039346656037ull;
    auto bytes = [&hash](const void* start, std::size_t count) {
        const auto* each = static_cast<const unsigned char*>(start);
        for (std::size_t b = 0; b < count; ++b) hash = (hash ^ each[b]) * 1099511628211ull;
    };
    auto add = [&bytes](const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, ParticleArray>) {
            const int size = field.size();
            bytes(&size, sizeof size);
        }
        const auto each = detail::elements(field);
        bytes(each.data(), each.size_bytes());
    };
    std::apply([&add](const auto&... field) { (add(field), ...); }, gas_fields(gas));
    return hash;
}

// Empty when the two states are the same bit for bit (so -0 is not 0, and a
// NaN is itself); otherwise the first field, and element, that differs,
// with both values.
inline std::string first_difference(const Gas& a, const Gas& b) {
    std::string found;
    detail::for_each_field_pair(a, b, [&found](const char* name, const auto& field_a, const auto& field_b) {
        if (!found.empty()) return;
        using Field = std::remove_cvref_t<decltype(field_a)>;
        constexpr bool indexed = std::is_array_v<Field> || std::is_same_v<Field, ParticleArray>;
        const auto elements_a = detail::elements(field_a);
        const auto elements_b = detail::elements(field_b);
        if (elements_a.size() != elements_b.size()) {
            found = std::string(name) + ": " + std::to_string(elements_a.size()) + " elements against " +
                    std::to_string(elements_b.size());
            return;
        }
        for (std::size_t n = 0; n < elements_a.size() && found.empty(); ++n) {
            if (std::memcmp(&elements_a[n], &elements_b[n], sizeof elements_a[n]) == 0) continue;
            std::ostringstream what;
            what << name;
            if (indexed) what << "[" << n << "]";
            what << ": " << detail::text_of(elements_a[n]) << " against " << detail::text_of(elements_b[n]);
            found = what.str();
        }
    });
    return found;
}

// One piston move: |Vtruvan| x 0.01.
inline constexpr double kPistonMove = 0.005 * 0.01;

// Empty when `gas` keeps every invariant that holds between two sweeps of a
// run started by init_gas, whatever keys were pressed; otherwise the first
// one broken.
//   - tempo is a multiple of 1000 below 200000;
//   - |Vtruvan| is 0.005: it only ever changes sign;
//   - Ly lies no more than two moves beyond a bound;
//   - x and z lie in [0, 300], as their own step left them; y lies in
//     [0, Ly] up to the clamp's rounding and the 0.05 the piston has moved
//     since that particle's step;
//   - |Vx| and |Vz| stay within the 50 they started within (they only
//     change sign), Vy is a number;
//   - the momentum sums are not negative: a particle is found beyond a wall
//     through the origin only while moving towards it.
// Allocates nothing while all holds, so that it may watch a run whose heap
// is measured.
inline std::string broken_invariant(const Gas& gas) {
    auto say = [](const char* what, auto value) {
        std::ostringstream out;
        out << what << " " << detail::text_of(value);
        return out.str();
    };
    if (gas.tempo < 0 || gas.tempo >= kMeasurementInterval || gas.tempo % kParticles != 0) {
        return say("tempo is", gas.tempo);
    }
    if (std::fabs(gas.Vtruvan) != -kInitialVtruvan) return say("Vtruvan is", gas.Vtruvan);
    if (!(gas.Ly >= kPistonBottom - 2 * kPistonMove - 1e-12 && gas.Ly <= kPistonTop + 2 * kPistonMove + 1e-12)) {
        return say("Ly is", gas.Ly);
    }
    const float y_top = static_cast<float>(gas.Ly + 1000 * kPistonMove + 1e-4);
    // Bitwise, not logical: every test is made, without a branch, since this
    // runs after every sweep of long runs.
    auto particle_out = [&gas, y_top](int i) {
        const float vx = std::fabs(gas.Vx[i]), vz = std::fabs(gas.Vz[i]), vy = std::fabs(gas.Vy[i]);
        return unsigned{!(gas.x[i] >= 0 && gas.x[i] <= kBoxExtent)} |
               unsigned{!(gas.z[i] >= 0 && gas.z[i] <= kBoxExtent)} | unsigned{!(gas.y[i] >= 0 && gas.y[i] <= y_top)} |
               unsigned{!(vx <= kVelocityOffset)} | unsigned{!(vz <= kVelocityOffset)} |
               unsigned{!(vy <= std::numeric_limits<float>::max())};
    };
    unsigned out = 0;
    for (int i = 0; i < particle_count(gas); ++i) out |= particle_out(i);
    if (out) {
        for (int i = 0; i < particle_count(gas); ++i) {
            if (!particle_out(i)) continue;
            std::ostringstream out;
            out << "particle " << i << " at (" << detail::text_of(gas.x[i]) << ", " << detail::text_of(gas.y[i])
                << ", " << detail::text_of(gas.z[i]) << ") with velocity (" << detail::text_of(gas.Vx[i]) << ", "
                << detail::text_of(gas.Vy[i]) << ", " << detail::text_of(gas.Vz[i]) << "), Ly "
                << detail::text_of(gas.Ly);
            return out.str();
        }
    }
    if (!(gas.mtx >= 0)) return say("mtx is", gas.mtx);
    if (!(gas.mty >= 0)) return say("mty is", gas.mty);
    if (!(gas.mtz >= 0)) return say("mtz is", gas.mtz);
    if (gas.h < 0 || gas.h >= kRedrawInterval) return say("h is", gas.h);
    return {};
}

}  // namespace particulas::testing
