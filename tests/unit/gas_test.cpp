/*
 * Checks how a gas starts, from the random draws up to the filled state, and then the helpers
 * other tests judge states by. The generator is held to known values, the mapping of draws to
 * positions and velocities is tried over its range, and init_gas is run with related seeds to show
 * what the seed decides. The last test changes a started gas one bit at a time and expects both
 * the hash and the comparison to notice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "1-num/random.h"
#include "2-sim/init.h"
#include "tests/support/gas_check.h"

namespace particulas {
namespace {

// Seed 1 must give this exact sequence, since every starting gas follows from the generator;
// another generator would change the gas of every seed.
TEST(Random, IsTheGeneratorOfTheCStandard) {
    Random r;
    srand(r, 1);
    EXPECT_EQ(rand(r), 16838);
    EXPECT_EQ(rand(r), 5758);
    EXPECT_EQ(rand(r), 10113);
    EXPECT_EQ(rand(r), 17515);
    for (int n = 0; n < 100000; ++n) {
        const int v = rand(r);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandMax);
    }
}

// Positions rise from 1 to 301 with the draw, while velocities fall from 50 to -50. Zero would
// need the draw 16383.5, halfway between two whole draws, so 16383 gives about 0.0015 and 16384
// about -0.0015.
TEST(Init, DrawsMapOntoTheirRanges) {
    EXPECT_EQ(initial_position(0), 1.0f);
    EXPECT_EQ(initial_position(kRandMax), 301.0f);
    EXPECT_EQ(initial_velocity(0), 50.0f);
    EXPECT_EQ(initial_velocity(kRandMax), -50.0f);
    // No component is ever exactly 0; the smallest lie either side of it.
    float smallest = 100;
    // Every possible draw is tried, so the claim about zero is checked in full and not by sample.
    for (int draw = 0; draw <= kRandMax; ++draw) {
        ASSERT_NE(initial_velocity(draw), 0.0f);
        smallest = std::fmin(smallest, std::fabs(initial_velocity(draw)));
    }
    EXPECT_NEAR(smallest, 0.0015, 0.0001);
    EXPECT_GT(initial_velocity(16383), 0.0f);
    EXPECT_LT(initial_velocity(16384), 0.0f);
}

TEST(Init, SameSeedSameGasAndThePistonUntouched) {
    // Static storage keeps three whole gases off the stack.
    static Gas a, b, c;
    init_gas(a, 1234);
    init_gas(b, 1234 + 65536);  // only the low 16 bits seed the generator
    init_gas(c, 1235);
    // The field t keeps the whole seed, 1234 against 66770, so it differs although the particles
    // are the same.
    EXPECT_NE(a.t, b.t);
    const std::size_t bytes = sizeof(float) * kParticles;
    EXPECT_EQ(std::memcmp(a.x, b.x, bytes), 0);
    EXPECT_EQ(std::memcmp(a.Vz, b.Vz, bytes), 0);
    EXPECT_NE(std::memcmp(a.x, c.x, bytes), 0);
    EXPECT_EQ(a.t, 1234);
    EXPECT_EQ(a.Ly, 300.0);
    EXPECT_EQ(a.Vtruvan, -0.005);
    EXPECT_EQ(a.tempo, 0);
    EXPECT_EQ(a.k, 0);
    // Both ends are allowed, because the lowest and the highest draw land exactly on them.
    for (int i = 0; i < kParticles; ++i) {
        for (float p : {a.x[i], a.y[i], a.z[i]}) {
            ASSERT_GE(p, 1.0f);
            ASSERT_LE(p, 301.0f);
        }
        for (float v : {a.Vx[i], a.Vy[i], a.Vz[i]}) {
            ASSERT_GE(v, -50.0f);
            ASSERT_LE(v, 50.0f);
        }
    }
}

// The hash and the comparison the tests judge states by see every field
// under its own name: one bit changed in any field, at its first or its last
// byte (of a particle array, of its first or its last particle), changes
// the hash and is named as that field.
TEST(GasFields, EveryFieldIsHashedAndNamed) {
    auto base = std::make_unique<Gas>();
    init_gas(*base, 5);
    const std::uint64_t base_hash = testing::hash_state(*base);
    auto changed = std::make_unique<Gas>();
    // The names and the tuple from gas_fields must be in the same order. A name without a field
    // would flip nothing, and the hash check below would fail.
    constexpr std::size_t count = std::size(kGasFieldNames);
    for (std::size_t field = 0; field < count; ++field) {
        for (bool last_byte : {false, true}) {
            *changed = *base;
            std::size_t index = 0;
            std::apply(
                [&](auto&... each) {
                    // Called once for each field in order. The index has to advance on the skipped
                    // fields too, so that exactly one field is changed.
                    auto flip = [&](auto& f) {
                        if (index++ != field) return;
                        unsigned char* bytes;
                        std::size_t size;
                        // A particle array is reached through its data, so the byte changed
                        // belongs to a particle and not to the object that holds the array.
                        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, ParticleArray>) {
                            bytes = reinterpret_cast<unsigned char*>(f.data());
                            size = sizeof(float) * static_cast<std::size_t>(f.size());
                        } else {
                            bytes = reinterpret_cast<unsigned char*>(&f);
                            size = sizeof f;
                        }
                        bytes[last_byte ? size - 1 : 0] ^= 1u;
                    };
                    (flip(each), ...);
                },
                gas_fields(*changed));
            SCOPED_TRACE(std::string(kGasFieldNames[field]) + (last_byte ? ", last byte" : ", first byte"));
            EXPECT_NE(testing::hash_state(*changed), base_hash);
            const std::string difference = testing::first_difference(*changed, *base);
            const std::string name = kGasFieldNames[field];
            // Finding the name at position 0 means the text starts with it. The ":" or "[" after
            // it keeps "tempo" from passing for the field t.
            EXPECT_TRUE(difference.rfind(name + ":", 0) == 0 || difference.rfind(name + "[", 0) == 0)
                << difference;
        }
    }
    EXPECT_EQ(testing::first_difference(*base, *base), "");
}

}  // namespace
}  // namespace particulas
