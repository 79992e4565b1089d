// Small helpers the gas tests share: a quiet gas to place particles in, a
// hash of the whole state, and a scratch folder to run in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sim/gas.h"

namespace particulas::testing {

// Every particle at rest in the middle of the box: only the particles a test
// places do anything.
inline void quiet_gas(Gas& g) {
    g = Gas{};
    for (int i = 0; i < kParticles; ++i) {
        g.x[i] = g.y[i] = g.z[i] = 150;
        g.Vx[i] = g.Vy[i] = g.Vz[i] = 0;
    }
}

// FNV-1a over every field, so that padding plays no part.
class StateHash {
public:
    template <typename T>
    StateHash& add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

inline std::uint64_t hash_state(const Gas& g) {
    StateHash h;
    h.add(g.x).add(g.y).add(g.z).add(g.Vx).add(g.Vy).add(g.Vz);
    h.add(g.Pre_x).add(g.Pre_y).add(g.Pre_z).add(g.mtx).add(g.mty).add(g.mtz);
    h.add(g.tempo).add(g.histo).add(g.t).add(g.k).add(g.velo).add(g.T).add(g.V2medio);
    h.add(g.Ly).add(g.Vtruvan).add(g.PVT).add(g.h).add(g.numero_arquivo).add(g.opcao);
    return h.value();
}

// Runs the test inside a fresh empty folder, and goes back afterwards.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/particulas-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;

private:
    std::filesystem::path previous_;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace particulas::testing
