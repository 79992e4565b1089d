// A run of hard spheres (RunSettings::gas.diameter): a round of collisions
// after every sweep and its measurement, counted towards the next
// measurement, forgotten by the sweep; the table's column, the panel's
// data.  Held to the order written out here with the model's own pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "2-sim/collisions.h"
#include "2-sim/fast/fast_sweep.h"
#include "2-sim/histogram.h"
#include "2-sim/init.h"
#include "2-sim/step.h"
#include "6-run/run.h"
#include "tests/support/gas_check.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

constexpr long kSweeps = 1000;

RunSettings spheres(double diameter) {
    RunSettings settings;
    settings.seconds = 11;
    settings.sweeps = kSweeps;
    settings.gas.diameter = diameter;
    settings.gas.measure_every = 150;
    settings.messages = nullptr;
    settings.seen = false;
    return settings;
}

// The order, written out: sweep, its measurement, the round; a
// measurement's count is the rounds' since the one before.
struct Expected {
    std::unique_ptr<Gas> gas = std::make_unique<Gas>();
    std::vector<std::int64_t> per_measurement;
};

Expected expected_run(const GasSettings& settings) {
    Expected e;
    init_gas(*e.gas, 11, settings);
    CollisionScratch scratch;
    std::int64_t since = 0;
    for (long pass = 1; pass <= kSweeps; ++pass) {
        if (plain_sweep(*e.gas)) {
            e.per_measurement.push_back(since);
            since = 0;
        }
        since += collide(*e.gas, *settings.diameter, scratch, nullptr);
    }
    return e;
}

class RunCollisions : public testing::InScratchFolder {};

// The plain step, the fast sweep forgetting every step, the fast sweep
// forgetting the particles each round wrote, and a sweep that forgets
// particle by particle (here the plain step, which learns nothing, handed
// the lists): the same gas and counts as the order written out.
TEST_F(RunCollisions, ARoundFollowsEverySweepAndEachMeasurementCountsItsOwn) {
    const RunSettings settings = spheres(10);
    const Expected want = expected_run(settings.gas);
    ASSERT_EQ(want.per_measurement.size(), 6u);
    ASSERT_GT(want.per_measurement.back(), 100);

    auto cache = std::make_unique<SweepCache>(), by_particle = std::make_unique<SweepCache>();
    long lists = 0;
    bool lists_sorted = true;
    const Sweep sweeps[] = {
        plain_sweep,
        {[&cache](Gas& g) { return fast_sweep(g, *cache); }, [&cache] { forget_steps(*cache); }},
        {[&by_particle](Gas& g) { return fast_sweep(g, *by_particle); }, [&by_particle] { forget_steps(*by_particle); },
         [&by_particle](const std::vector<int>& changed) { forget_particles(*by_particle, changed); }},
        {plain_sweep, [] { FAIL() << "forget called beside forget_particles"; },
         [&](const std::vector<int>& changed) {
             ++lists;
             lists_sorted = lists_sorted && !changed.empty() &&
                            std::adjacent_find(changed.begin(), changed.end(), std::greater_equal<>()) == changed.end();
         }},
    };
    for (const Sweep& sweep : sweeps) {
        SCOPED_TRACE(&sweep - sweeps);
        particulas::Run run(settings, sweep);
        ASSERT_TRUE(run.start(0));
        while (run.pass()) {
        }
        run.finish();
        EXPECT_EQ(testing::first_difference(run.gas(), *want.gas), "");
        EXPECT_EQ(run.readings().count, 6);
        EXPECT_EQ(run.readings().last.collisions, want.per_measurement.back());
        EXPECT_EQ(run.panel_data().collisions, want.per_measurement.back());
    }
    EXPECT_GT(lists, 0);
    EXPECT_TRUE(lists_sorted) << "the particles a round wrote, each once, in increasing order";
}

// The table: a collisions column after N with each measurement's count; a
// run without collisions has the table it always had.
TEST_F(RunCollisions, TheTableCountsTheCollisionsOfEachMeasurement) {
    RunSettings settings = spheres(10);
    settings.table = "gas.csv";
    const Expected want = expected_run(settings.gas);
    {
        particulas::Run run(settings, plain_sweep);
        ASSERT_TRUE(run.start(0));
        while (run.pass()) {
        }
        run.finish();
    }
    const std::string table = testing::read_file("gas.csv");
    const std::string header = table.substr(0, table.find('\r'));
    EXPECT_EQ(header, "measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,hits_x,hits_y,hits_z,N,collisions");
    std::size_t at = table.find('\n') + 1;
    for (const std::int64_t count : want.per_measurement) {
        const std::size_t end = table.find('\r', at);
        const std::string row = table.substr(at, end - at);
        EXPECT_EQ(row.substr(row.rfind(',') + 1), std::to_string(count)) << row;
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 18) << row;
        at = end + 2;
    }
    EXPECT_EQ(at, table.size());
}

// What the panel will draw its curves from: the diameter, the last
// measurement's T and count, the speeds now (every one of them below 200
// at this T).
TEST_F(RunCollisions, ThePanelsDataHoldsWhatItsCurvesNeed) {
    particulas::Run run(spheres(10), plain_sweep);
    ASSERT_TRUE(run.start(0));
    for (long pass = 0; pass < 400; ++pass) run.pass();
    const PanelData data = run.panel_data();
    EXPECT_EQ(data.settings.diameter, 10);
    EXPECT_EQ(data.T, run.gas().T);
    EXPECT_EQ(data.collisions, run.readings().last.collisions);
    EXPECT_EQ(data.speeds, count_speeds(run.gas()));
    std::int64_t counted = 0;
    for (const std::int32_t n : data.speeds) counted += n;
    EXPECT_EQ(counted, kParticles);
    run.finish();

    RunSettings free = spheres(10);
    free.gas.diameter.reset();
    particulas::Run points(free, plain_sweep);
    ASSERT_TRUE(points.start(0));
    for (long pass = 0; pass < 400; ++pass) points.pass();
    EXPECT_EQ(points.panel_data().collisions, 0);
    EXPECT_EQ(points.panel_data().speeds, SpeedCounts{}) << "counted only for spheres";
}

}  // namespace
}  // namespace particulas
