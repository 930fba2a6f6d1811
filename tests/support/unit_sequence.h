// A fixed sequence of numbers in [0, 1), the same on every platform (a
// 32-bit linear congruential generator, its top 24 bits): test points and
// benchmark rooms that never change from run to run. Called as next().
#pragma once

#include <cstdint>

namespace sensor_layout {

class UnitSequence {
public:
    explicit UnitSequence(std::uint32_t seed) : state_(seed) {}
    double operator()() {
        state_ = state_ * 1664525U + 1013904223U;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }

private:
    std::uint32_t state_;
};

}  // namespace sensor_layout
