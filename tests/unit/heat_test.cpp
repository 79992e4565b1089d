// Heat and cool: every velocity component times sqrt(1.1) or sqrt(0.9),
// so that T rises or falls by 10 % to the rounding of the floats.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "2-sim/heat.h"
#include "2-sim/init.h"
#include "2-sim/measurement.h"
#include "tests/support/gas_check.h"

namespace particulas {
namespace {

// T as the measurement takes it.
double measured_T(const Gas& gas) {
    auto copy = std::make_unique<Gas>(gas);
    measure(*copy);
    return copy->T;
}

// Each component is rounded once to float, a relative error of at most
// 2^-24; T, a sum of their squares, moves by at most twice that, and the
// measurement's own rounding (the same sums before and after) by far less.
TEST(Heat, HeatAndCoolChangeTByTenPercent) {
    struct Case {
        const char* what;
        std::function<void(Gas&)> press;
        double factor;
    };
    const Case cases[] = {
        {"heat", heat, 1.1},
        {"cool", cool, 0.9},
        {"heat three times", [](Gas& gas) { heat(gas), heat(gas), heat(gas); }, 1.1 * 1.1 * 1.1},
        {"heat, then cool", [](Gas& gas) { heat(gas), cool(gas); }, 1.1 * 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto gas = std::make_unique<Gas>();
        init_gas(*gas, 31);
        const auto before = std::make_unique<Gas>(*gas);
        const double T = measured_T(*gas);
        c.press(*gas);
        EXPECT_NEAR(measured_T(*gas) / T, c.factor, c.factor * 6 * std::ldexp(1.0, -24));
        for (int i = 0; i < kParticles; ++i) {
            ASSERT_EQ(gas->x[i], before->x[i]);
            ASSERT_EQ(gas->y[i], before->y[i]);
            ASSERT_EQ(gas->z[i], before->z[i]);
        }
        EXPECT_EQ(gas->Ly, before->Ly);
        EXPECT_EQ(gas->tempo, before->tempo);
    }
}

// One press is one product per component, in Real, rounded once.
TEST(Heat, EachComponentIsOneRoundedProduct) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 8);
    const auto before = std::make_unique<Gas>(*gas);
    heat(*gas);
    const Real s = std::sqrt(1.1);
    for (int i = 0; i < kParticles; ++i) {
        ASSERT_EQ(gas->Vx[i], static_cast<float>(before->Vx[i] * s));
        ASSERT_EQ(gas->Vy[i], static_cast<float>(before->Vy[i] * s));
        ASSERT_EQ(gas->Vz[i], static_cast<float>(before->Vz[i] * s));
    }
}

}  // namespace
}  // namespace particulas
