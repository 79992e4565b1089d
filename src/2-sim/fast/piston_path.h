// The piston through the steps of one range of particle steps, for the fast
// sweep (2-sim/fast/fast_sweep.cpp): all its moves made on the gas at once, then
// told to each particle step that asks where the piston stood after that
// step's move.  Where the piston stays inside one binade and between its
// bounds for the whole range, the k-th position is a closed form (argument 4
// of 2-sim/fast/fast_sweep.cpp); elsewhere the moves are made one by one, exactly as
// the plain step makes them.
#pragma once

#include "2-sim/gas.h"

namespace particulas {

// One piston move as the plain step makes it, Ly' = RN53(RN64(m + Ly)) with
// m = RN64(Vtruvan * 0.01), then the two bound tests.  Vtruvan only ever
// changes sign and negation is exact, so m is formed once and negated with
// it.
struct PistonState {
    double Ly, Vtruvan;
    Real move;
    explicit PistonState(const Gas& gas);
    void step();
};

class PistonPath {
public:
    // Makes the `count` piston moves of the range on `gas`.
    PistonPath(Gas& gas, int count);

    // Not above any position the piston takes in the range.
    double lowest() const { return lowest_; }

    // True when step k's position is start() + (k + 1) * step() and its
    // velocity velocity(), for every k of the range (argument 4).
    bool in_one_binade() const { return mode_ == Mode::one_binade; }
    // True when the piston goes to and fro on a bound, every step turning
    // it (argument 4a).
    bool on_bound() const { return mode_ == Mode::on_bound; }
    double start() const { return start_; }
    double step() const { return step_; }
    double velocity() const { return state_.Vtruvan; }

    // The piston after the move of step k of the range.  Calls must come in
    // increasing k: where the moves go one by one they are made again here.
    void at(int k, double& Ly, double& Vtruvan);

private:
    // one_binade: the closed form.  on_bound: the piston goes to and fro
    // between two positions at or beyond a bound (or stays on one), every
    // step turning it round: step k's position is `after_` for even k and
    // start() for odd k, its velocity the first's turned k + 1 times.
    // stepwise: the moves one by one.
    enum class Mode { one_binade, on_bound, stepwise };
    bool try_one_binade(Gas& gas, int count);
    bool try_on_bound(Gas& gas, int count);

    PistonState state_;
    Mode mode_ = Mode::stepwise;
    int made_ = 0;
    double start_ = 0, step_ = 0, lowest_ = 0, after_ = 0;
};

// The largest float not above `value` (NaN for NaN).
float float_below(double value);

}  // namespace particulas
