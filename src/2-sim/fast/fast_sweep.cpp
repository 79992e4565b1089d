// The fast sweep, and why it equals the plain step (2-sim/step.cpp) bit for bit.
//
// Notation: RN24, RN53 and RN64 round to a 24-, 53- or 64-bit significand,
// to nearest, ties to even; c is the double nearest 0.01; ulp(s) is the
// spacing of the doubles around s.  The plain step stores
//     pos' = RN24(RN64(pos + q)),  q = RN64(vel * c)    for each coordinate,
//     Ly'  = RN53(RN64(m + Ly)),   m = RN64(Vtruvan * c)  for the piston,
// then makes the six wall tests.  The fast sweep reaches the same bits by
// nine arguments; each shortcut is taken only where its argument holds, and
// every other move is made exactly as the plain step makes it.
//
// 1. Order.  A particle's move reads only its own coordinate and velocity;
//    the piston's move reads only the piston; each wall test reads and
//    writes one coordinate, its velocity and, for the walls through the
//    origin, that axis's sum, and the piston test reads the piston of its own
//    step.  So for a range of particle steps the sweep may first make all
//    the piston's moves (knowing where each step meets it), then the x, y
//    and z of every particle, axis by axis; within an axis, the walls are
//    tested in particle order, which keeps mtx, mty and mtz adding in the
//    plain step's order, the only order that shows.  The range is cut at the
//    step that brings tempo to N x S, so the measurement sees exactly the
//    state the plain step shows it.  After the piston's moves, a range goes
//    chunk by chunk (at most kChunk particles, 2-sim/fast/sweep_cache.h),
//    the chunks in particle order, each through all its axes: the axes of
//    one chunk are independent of those of another but for the sums, and
//    those still add in particle order, chunk after chunk.
//
// 2. A particle move in one binade.  Let pos lie in the binade
//    [2^E, 2^(E+1)) (sign aside), where the floats are the multiples of
//    u = 2^(E-23) and the 64-bit reals the multiples of G = u/2^40.  When the
//    exact pos + q lies in the same binade, pos is an even multiple of G, so
//    the first rounding's ties do not see pos and
//        RN64(pos + q) = pos + r,  r = q rounded to a multiple of G,
//        RN24(pos + r) = pos + d,  d = r rounded to a multiple of u,
//    with r and d functions of q and E alone.  So every pos of the binade
//    moves by the same float d, and pos + d is the float sum.  One exception:
//    when r is an odd multiple of u/2 (a halfway case), pos + r is a midpoint
//    between two floats and RN24 goes by the parity of pos/u, ties to even;
//    but then r, a multiple of u/2 below 2^E, is itself a float, and the
//    float sum pos + r rounds that same midpoint the same way.  So in a
//    halfway case the step to add is d = r.  Halfway cases are not rare:
//    v * c lies within 10^-18 of v/100, and for about one velocity in 200
//    per binade v/100 is an odd multiple of u/2.
//
//    Using d: the move is made as the float sum pos + d and trusted only
//    when 2^E < pos + d < 2^(E+1), the binade without its lower edge, with
//    2^E read off the sign and exponent bits of pos (for a positive normal
//    pos, the only kind a step is learnt for; for any other the bounds
//    admit no sum).  The test is on pos + d, not on the exact pos + q,
//    and that suffices because rounding is monotone: 2^E - pos and
//    2^(E+1) - pos are multiples of u, so if pos + q < 2^E then r and d are
//    at most 2^E - pos and pos + d <= 2^E (refused), and if pos + q >=
//    2^(E+1) then pos + d >= 2^(E+1) (refused).  The edge 2^E itself is
//    refused because a sum just below it rounds on the finer grid of the
//    binade beneath and may still come out as 2^E.  Inside the binade the
//    float sum is exact, or in a halfway case the plain step's rounding.
//
// 3. The steps kept.  d is a function of the velocity and the binade
//    alone.  After every sweep, each coordinate's step in SweepCache is the
//    d of the velocity it has and of the binade its position is in, or NaN,
//    unknown: the vector pass moves a coordinate only inside its binade and
//    changes no velocity, and every coordinate that leaves its binade or
//    has its velocity changed is marked, and leaves its next step learnt
//    anew (7) or, riding the piston, unknown (8).  That holds from a cache
//    that knows nothing, new or after forget_steps, for as long as only the
//    sweep writes the particles, or whatever else writes one makes the
//    cache forget it (forget_particle: its three steps unknown, and off the
//    list of riders): the rule of sweep_cache.h, which a build with
//    PARTICULAS_CHECK_STEPS checks at every sweep, particle by particle.  An
//    unknown step never holds: pos + NaN is a NaN, and no comparison with a
//    NaN holds.
//
// 4. The piston in one binade.  Doubles in [2^(e-1), 2^e) are the multiples
//    of U = 2^(e-53); by the argument of 2, one move adds the same double s
//    (a multiple of U) to every Ly of the binade, learnt from an even and an
//    odd probe, whose ties would go opposite ways in a halfway case.  m is
//    fixed for a run up to its sign (negation is exact and Vtruvan only
//    changes sign), so between the bounds there are only ten cases for a
//    run, the binades from 16 to 512 and the two signs; with the default
//    speed none is a halfway case, though the probes would tell, for any
//    speed and N.  When Ly and last = Ly + n * s (n the range's steps, at
//    most N), widened by a margin, lie in the binade and strictly between
//    the bounds (above 20, at most 300), then every position on the way
//    lies between those two (the path is monotone), none meets a bound
//    test, and each is the one before plus s: the k-th is Ly + k * s.  That
//    sum is exact in double: k * s is a multiple of U and, since Ly and last
//    lie in the binade, below its width 2^52 U, so k * s is a double
//    whatever k (with 1000 particles at the default speed |m| = 5e-5,
//    |s| < 2^34 U and k < 2^10 keep it below 2^44 U), and Ly + k * s is a
//    multiple of U inside the binade, hence a double.  The margin: the
//    argument needs only that no position sits on the binade's lower edge
//    (a sum from below may round up onto it), which any margin above 0
//    gives; four moves keep the whole path clear of both edges and both
//    bounds by far more than the rounding of s against m, and refuse the
//    shortcut only for the sweeps that come within four moves of them, a
//    few per passage.  The y test of the vector pass uses one float
//    threshold, the largest float not above the lowest position of the
//    range; below it no step can meet the piston.
//
// 4a. The piston on a bound.  Where the piston stands at or beyond a bound
//    (at or below 20, or above 300), its move takes it to a position also
//    beyond that bound, and the move back (m turned, as the bound's test
//    turns it) lands exactly where it was, every step turns it and the
//    piston goes to and fro between the two for good: step k's position is
//    the second for even k and the first for odd k, and its velocity the
//    range's first turned k + 1 times.  So go a piston held (m = 0, or a
//    move too small to change Ly: the two positions are one), trapped on 20
//    (started there, moving down: 20 turns it as a position below does) and
//    walked below 20 by the keys.  Every other range (one that crosses a
//    binade or comes near a bound, a piston whose moves there and back do
//    not land where they began) goes step by step, as the plain step moves
//    it; in both, every y the pass marked is made on its own with the
//    piston of its own step (5).

// 5. The walls.  The vector pass makes the moves whose learnt step holds
//    and that land below 300 (x, z) or below the piston threshold (y), and
//    marks, per axis, every coordinate it leaves where it was.  A move it
//    made lands inside a binade of positive floats (steps are learnt only
//    for positive normal positions, 7), so the test at 0 cannot fire, and
//    below the far wall or the threshold the far test cannot either: the
//    coordinate is done, untouched by any test of the plain step.  Every
//    marked coordinate makes its move (6: the learnt step, where it held, is
//    the plain step's move, and so is the move in double or Real), then its
//    axis's two tests in the plain step's order, statement for statement.
//    Those of all marked coordinates are made at once, since each touches
//    only its own coordinate and velocity (1), but for the sums of the walls
//    through the origin: those are added afterwards, one by one in particle
//    order, the order of the plain step.  Made at once, a y meets either
//    the wall through the origin or the piston, never both, for in a range
//    of the closed form (4) the piston is above 20.  Both in one step ask
//    for a piston at or below 0 (the keys can walk it there: pressed at the
//    bound sweep after sweep, with an odd N, each press leaves the piston
//    one move further below 20), whose range goes on the bound or step by
//    step (4a): there every marked y is made on its own, the wall through
//    the origin first, its sum added with the velocity that wall left, then
//    the piston, as the plain step makes them.
//
// 6. Moves and reflections in double.  A marked move is made as
//    s = RN53(pos + q'), q' = RN53(vel * c), from exactly converted
//    operands, and trusted where s is not itself a midpoint between two
//    floats: then RN24(s) = RN24(t), t = RN64(pos + q) the plain step's.
//    The 29 bits of s below float precision, read as an integer, say how
//    many units of its last place (2^(e-52), 2^e <= |s| < 2^(e+1)) s lies
//    from the midpoint 2^28 between two floats; across a power of two the
//    float spacing halves, but the midpoints next to 2^k lie 2^27 units
//    away from it, so the reading holds there too.  2^-100 <= |s| <= 2^100
//    keeps the float normal and finite (any such bounds would do).  A
//    midpoint other than s lies a whole number of units from s, at least 1;
//    and |s - t| <= |s - (pos + q')| + |q' - q| + |pos + q - t|, the last
//    below 2^-11 units and |q' - q| below (1/2 + 2^-11) ulp(q').  So no
//    midpoint lies between s and t wherever that sum is below 1 unit, and
//    where it might not be, the structure of c (6a) settles it:
//    - |q'| < 2^e: |q' - q| < 0.26 units, the rounding of pos + q' at most
//      0.5.
//    - 2^e <= |q'| < 2^(e+1): |q' - q| < 0.51 units, and pos + q' is exact
//      unless |pos| < 2^(e-29).  Then s lies within 2^23.1 units of w =
//      vel/100: either w is a midpoint, q' = w, |q' - q| < 0.21 units and
//      the sum is below 0.72; or every midpoint lies over 2^23.3 units from
//      w (6a, g = 2^(e-24)), over 2^21 from s.
//    - |q'| >= 2^(e+1), 2^E <= |q'| < 2^(E+1): where |pos| < 2^(E-29), s
//      lies within 2^(E-29) of the float +-2^E, over 2^27 units from the
//      nearest midpoint, and the sum is below 2 units.  Otherwise the
//      spacing of pos is at least ulp(q'), pos + q' and pos + q are exact,
//      s is a multiple of ulp(q') and |s - t| = |q' - q| < ulp(q').  Where
//      ulp(q') <= 2^28 units the midpoints are multiples of it too, and
//      none but s itself lies within ulp(q') of s.  ulp(q') > 2^28 units
//      would ask |s| < 2^(E-28), but s = pos + q' is 0 (refused) or farther
//      from 0: by 2^(E-24) at least where |pos| < 2^E (the spacing of the
//      floats below 2^E), and where |pos| >= 2^E by 6a, with g the spacing
//      of pos, over 2^(E-27.7) (q' = w + (q' - w), pos a multiple of g).
//    One more case is as good: s < 0 puts t below 0 (by the cases above,
//    |s - t| is below 2 units or below ulp(q') <= 2^-24 |s|), so RN24(t) <= 0
//    and the wall sets the coordinate to 0 whatever the float.  s = 0 is
//    refused: pos = -q' then, and t is q - q'.
//    Any other move is made again in Real.  The truvan piston's reflection
//    RN24(RN64(-Vy - 2 Vtruvan)) is made the same way from s = RN53(-Vy - 2
//    Vtruvan), one rounding of exact operands, within 0.501 units of t.
//    The elastic piston's, RN24(RN64(2u - Vy)) with u = RN64(N Vtruvan), is
//    always made in Real, as the plain step makes it: no argument is made
//    for it in double, and it is rare (a particle meets the elastic piston
//    about once in each crossing of the box, and leaves it faster than the
//    piston moves: none rides it, 8).
//
// 6a. The time step.  c = RN53(0.01) = 1/100 + delta with 0 < delta <
//    2^-62, so for a float vel, w = vel/100 lies within 2^-55.4 |w| of
//    vel * c, q within 2^-55.3 |w| and q' within 2^-52.7 |w|; where w is a
//    double (a float's midpoint is), q' = w, |vel delta| being below half a
//    unit of its last place.  And with vel = m 2^(f-23), m an integer,
//    w = m 2^(f-25) / 25: for any power of two g, w/g is an integer over
//    25 * 2^k (k = max(0, log2 g - f + 25)), so w is a multiple of g or at
//    least min(g, 2^(f-25)) / 25 from every one.  The midpoints of a grid of
//    spacing h are multiples of g = h/2: w is one of them, or a point of the
//    grid, h/2 from them, or at least min(h/2, 2^(f-25)) / 25 from them
//    all.  A test run on demand holds 6 and 7 to every float velocity
//    (FastSweepMargins in tests/unit/fast_sweep_test.cpp).
//
// 7. Learning a step.  After a marked particle's step, the step d of its
//    next move (binade E of its position, u and G as in 2) comes from q' of
//    6: t = RN_u(q'), computed as (q' + M) - M with M = 1.5 * 2^(E+29),
//    whose spacing is u (both operations exact but the one rounding, ties to
//    even); r = q' - t exactly, |r| <= u/2.  Where |r| < u/2, q' is not a
//    midpoint of the u grid, so neither is w (it would be q', 6a), and every
//    midpoint lies at least min(u/2, 2^(f-25)) / 25 from w: over 2^(E-28.7)
//    where f > E, over 2^(E-48.7) where |w| >= u/4 (f >= E - 19), and over
//    u/4 where |w| is smaller.  Each is far more than |q - w| + G/2 and
//    |q' - w|, both below 2^(E-52.7), so q, q' and r = RN_G(q) lie on the
//    same side of every midpoint: r is no halfway case, and d = RN_u(r) =
//    RN_u(q') = t by 2.  Where q' is a midpoint, two probes of the binade,
//    the position and its neighbour of the other parity, are moved in Real:
//    one step for both is d; steps u apart are a halfway case, whose d is
//    their mean, the odd multiple of u/2 between them (2); steps farther
//    apart cannot be, and learn nothing.  Learning also asks |q'| < 2^E
//    (else every move leaves the binade), so d, a multiple of u/2 with
//    |d| <= 2^E, is a float; and a positive normal position.  Where any of
//    that fails, the step is NaN, unknown.  Every marked coordinate leaves
//    its next step, learnt or unknown; which of them get the probes
//    in Real is only a guess about the future (not one that leaves the
//    piston slower than it moves and will ride it): it decides what is
//    learnt, never a position.
//
// 8. The riders.  A particle whose y the descending piston met, and which
//    leaves it slower than the piston descends (u = N Vtruvan as the
//    particles see it), is met again at its next step, and at the one after,
//    for as long as that lasts: it rides, and its Vy alternates between v
//    and its partner w, the piston's reflection of v by the gas's rule,
//    whose reflection gives v back (checked once, exactly, when it is
//    listed: for truvan in double where 6 vouches, else in Real, the
//    exact steps' own reflection).  Which particles are listed is only a
//    guess (w slower than the piston: with truvan many, with the elastic
//    piston, which hands on 2u, hardly ever); what follows holds for any.
//    While listed (Riders, sweep_cache.h), a particle's y has no learnt
//    step in the cache (NaN), so that the pass leaves it marked (3), and the
//    list keeps the steps d_v and d_w of v and w in the binade B =
//    [2^E, 2^(E+1)) its y is in (7, both known).  The list serves a range
//    where the piston keeps to one binade (4) with the list's rule and
//    Vtruvan (bit for bit: the sign of a 0 shows in a reflection), and
//    where its first and last positions round to floats in B (so every one
//    between does: the path is monotone and so is rounding); for any other
//    range every rider is dropped before the range starts.  There the
//    rider's step k is made as follows.  to = y + d_v, where 2^E < to <
//    2^(E+1), is the plain step's move (2); it is above 0, so the wall
//    through the origin does nothing; where to >= Ly_k the piston's test
//    fires: y becomes RN24(Ly_k), a float in B, and Vy becomes w, the plain
//    step's reflection, the rule and Vtruvan being the list's and N the
//    gas's, which the cache is sized for.  Its next step's are then
//    those of w in B: the list swaps d_v and d_w, and the cache's stays NaN.
//    The rider, stepped, leaves the marks.  Where any check fails, the rider
//    is dropped and stepped as any other marked coordinate (5 to 7), which
//    learns its step anew.  x and z are untouched (1).  A listed particle's
//    y and Vy are what its last ride or its listing left: the pass never
//    moves it, every other step of its y drops it first, only the sweep
//    writes the particles (3), forget_steps empties the list and
//    forget_particle takes its particle off it: its bit cleared, its record
//    is dropped where its chunk is next ridden, which comes before anything
//    in the chunk can be listed again, so that no particle has two.
//
// 9. The hits.  A hit on a wall through the origin is counted where its
//    momentum is added to the wall's sum (5), one with each: the moves the
//    pass makes land in a binade of positive floats and meet no such wall.
//
// Served: every gas.  Any N (the cache and the marks sized by it, the
// exact steps' lists by the chunk), both pistons (the rule enters only the
// reflection, 6 and 8), the piston at any speed and height, held, on a
// bound or walked beyond it by the keys (4, 4a, 5), any velocities and
// measurement interval.
//
// The tests hold every shortcut to the plain step: whole runs through both
// piston bounds and the user's reversals, every pass the machine has, and,
// exhaustively over every position of chosen binades and velocities, the
// learnt steps and the moves and reflections in double
// (tests/unit/fast_sweep_test.cpp).
#include "2-sim/fast/fast_sweep.h"

#include <algorithm>

#include "2-sim/measurement.h"
#include "2-sim/fast/marked_steps.h"
#include "2-sim/fast/piston_path.h"
#include "2-sim/fast/sweep_pass.h"

namespace particulas {

namespace {

// The particle steps of particles [begin, end), in order (1): the piston's
// first, then chunk by chunk the vector pass and the exact steps of what it
// marked.
void sweep_range(Gas& gas, SweepCache& cache, int begin, int end, SweepPass pass) {
    if (end == begin) return;
    PistonPath piston(gas, end - begin);
    const float threshold = float_below(piston.lowest());
    const PistonSteps steps = start_range(gas, cache, piston, begin, end);
    for (int from = begin; from < end;) {
        const int to = std::min(end, (from / kChunk + 1) * kChunk);
        cache.marks.ready(from, to);
        pass(gas, cache, from, to, threshold, cache.marks);
        finish_marked(gas, cache, piston, steps, from, to);
        from = to;
    }
    gas.tempo += end - begin;
}

bool sweep_with(Gas& gas, SweepCache& cache, SweepPass pass) {
    // tempo counts one per particle step; the measurement is due in the step
    // that brings it to N x S.  It starts every sweep at a multiple of N, so
    // that is the last step, but any start value is honoured exactly.
    const int particles = particle_count(gas);
    const std::int64_t due = measurement_steps(gas) - gas.tempo - 1;
    if (due < 0 || due >= particles) {
        sweep_range(gas, cache, 0, particles, pass);
        return false;
    }
    const int last = static_cast<int>(due);
    sweep_range(gas, cache, 0, last + 1, pass);
    measure(gas);
    sweep_range(gas, cache, last + 1, particles, pass);
    return true;
}

}  // namespace

bool fast_sweep_serves(const GasSettings&) { return true; }

bool fast_sweep_serves(const Gas&) { return true; }

bool fast_sweep_with(Gas& gas, SweepCache& cache, SweepPass pass) {
    size_cache(cache, particle_count(gas));
#if defined(PARTICULAS_CHECK_STEPS)
    check_steps_rule(gas, cache);
    const bool due = sweep_with(gas, cache, pass);
    seal_steps(gas, cache);
    return due;
#else
    return sweep_with(gas, cache, pass);
#endif
}

bool fast_sweep(Gas& gas, SweepCache& cache) { return fast_sweep_with(gas, cache, best_sweep_pass()); }

}  // namespace particulas
