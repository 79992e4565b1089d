#include "2-sim/fast/piston_path.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "1-num/bit_cast.h"

namespace particulas {

PistonState::PistonState(const Gas& gas)
    : Ly(gas.Ly), Vtruvan(gas.Vtruvan), move(gas.Vtruvan * static_cast<Real>(kTimeStep)) {}

void PistonState::step() {
    Ly = static_cast<double>(move + Ly);
    if (Ly <= kPistonBottom) {
        Vtruvan = -Vtruvan;
        move = -move;
    }
    if (Ly > kPistonTop) {
        Vtruvan = -Vtruvan;
        move = -move;
    }
}

PistonPath::PistonPath(Gas& gas, int count) : state_(gas) {
    if (try_one_binade(gas, count) || try_on_bound(gas, count)) return;
    // Step by step: the moves are made here to find the lowest position and
    // the end, and made again, one by one, for whoever asks.  A few sweeps
    // per passage of the piston, and every sweep while the user holds it at
    // a bound.
    mode_ = Mode::stepwise;
    PistonState end = state_;
    lowest_ = gas.Ly;
    for (int k = 0; k < count; ++k) {
        end.step();
        lowest_ = std::fmin(lowest_, end.Ly);
    }
    gas.Ly = end.Ly;
    gas.Vtruvan = end.Vtruvan;
}

void PistonPath::at(int k, double& Ly, double& Vtruvan) {
    if (mode_ == Mode::one_binade) {
        Ly = start_ + (k + 1) * step_;
        Vtruvan = state_.Vtruvan;
        return;
    }
    if (mode_ == Mode::on_bound) {
        const bool even = k % 2 == 0;
        Ly = even ? after_ : start_;
        Vtruvan = even ? -state_.Vtruvan : state_.Vtruvan;  // negation is exact
        return;
    }
    for (; made_ <= k; ++made_) state_.step();
    Ly = state_.Ly;
    Vtruvan = state_.Vtruvan;
}

// Argument 4: where the whole range keeps to one binade and clear of both
// bounds, every move adds the same double, learnt from two probes of the
// binade, and the k-th position is Ly + k * step, exactly.  False, with the
// gas untouched, where that is not shown.
bool PistonPath::try_one_binade(Gas& gas, int count) {
    const Real move = state_.move;
    const double Ly = gas.Ly;
    // The binade [bottom, top) of Ly, read off its bits; what is not a
    // positive normal double has none here.
    const std::uint64_t b = bit_cast<std::uint64_t>(Ly);
    if (!(Ly > 0) || (b >> 52) == 0 || (b >> 52) >= 0x7FF) return false;
    const double bottom = bit_cast<double>(b & 0xFFF0000000000000ull);
    const double top = 2 * bottom;

    const double even = bottom + bottom / 2;                                     // 3 * 2^51 multiples of U
    const double odd = bit_cast<double>(bit_cast<std::uint64_t>(even) + 1);  // ... and one more
    const double step = static_cast<double>(move + even) - even;
    if (static_cast<double>(move + odd) - odd != step) return false;

    const double last = Ly + count * step;
    const double margin = 4 * std::fabs(static_cast<double>(move));
    const double low = std::fmin(Ly, last) - margin;
    const double high = std::fmax(Ly, last) + margin;
    if (low < bottom || high >= top) return false;                // in the binade
    if (low <= kPistonBottom || high > kPistonTop) return false;  // no bound test fires

    mode_ = Mode::one_binade;
    start_ = Ly;
    step_ = step;
    lowest_ = std::fmin(Ly + step, last);
    gas.Ly = last;
    return true;
}

// Argument 4a: a piston at or beyond a bound whose move takes it to a
// position also at or beyond that bound, and whose move back, turned, takes
// it exactly to where it was: a, then b, both turning it, then a again, and
// so for ever, a and b the same where the move leaves Ly as it is (speed
// 0).  So a piston held at 20, or trapped there (started on 20 moving
// down, or walked below it by the keys), costs no step by step.  False,
// with the gas untouched, where that is not shown.
bool PistonPath::try_on_bound(Gas& gas, int count) {
    const double a = gas.Ly;
    const double b = static_cast<double>(state_.move + a);
    const double back = static_cast<double>(-state_.move + b);
    if (bit_cast<std::uint64_t>(back) != bit_cast<std::uint64_t>(a)) return false;
    const bool bottom = a <= kPistonBottom && b <= kPistonBottom;
    const bool top = a > kPistonTop && b > kPistonTop;
    if (!bottom && !top) return false;
    mode_ = Mode::on_bound;
    start_ = a;
    after_ = b;
    step_ = 0;
    lowest_ = std::fmin(a, b);
    if (count % 2 != 0) {
        gas.Ly = b;
        gas.Vtruvan = -gas.Vtruvan;
    }
    return true;
}

float float_below(double value) {
    const float f = static_cast<float>(value);
    if (!(static_cast<double>(f) > value)) return f;
    // One float down: towards 0 for a positive f, away from it otherwise.
    if (f > 0) return bit_cast<float>(bit_cast<std::uint32_t>(f) - 1);
    if (f == 0) return -std::numeric_limits<float>::denorm_min();
    return bit_cast<float>(bit_cast<std::uint32_t>(f) + 1);
}

}  // namespace particulas
