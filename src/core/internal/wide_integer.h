// A small fixed-size unsigned big integer for the exact number format route.
#pragma once

#include <cstdint>

#include "power_of_ten_tables.h"

namespace sensor_layout {

// An unsigned integer of up to 256 bits, enough for any float's significand
// times the powers of ten and two the general route multiplies it by.
class WideInteger {
public:
    explicit WideInteger(std::uint32_t value) { limbs_[0] = value; }

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    void multiplyByPowerOfTen(int power) {
        for (int step = 0; step < power / 9; ++step) multiplyBy(1000000000U);
        const int rest = power % 9;  // 10^rest fits in 32 bits
        if (rest > 0) multiplyBy(static_cast<std::uint32_t>(kPowersOfTen[rest]));
    }
    // Returns the remainder.
    std::uint32_t divideBy(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }
    void shiftLeft(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const int from = i - words;
            std::uint32_t limb = from >= 0 ? limbs_[from] << rest : 0;
            if (rest != 0 && from >= 1) limb |= limbs_[from - 1] >> (32 - rest);
            limbs_[i] = limb;
        }
    }
    void shiftRight(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        for (int i = 0; i < kLimbs; ++i) {
            const int from = i + words;
            std::uint32_t limb = from < kLimbs ? limbs_[from] >> rest : 0;
            if (rest != 0 && from + 1 < kLimbs) limb |= limbs_[from + 1] << (32 - rest);
            limbs_[i] = limb;
        }
    }
    bool bit(int index) const { return ((limbs_[index / 32] >> (index % 32)) & 1U) != 0; }
    bool anyBitBelow(int index) const {
        for (int i = 0; i < index / 32; ++i) {
            if (limbs_[i] != 0) return true;
        }
        const std::uint32_t mask = (std::uint32_t{1} << (index % 32)) - 1;
        return (limbs_[index / 32] & mask) != 0;
    }
    // The low 64 bits; the caller knows the value fits.
    std::uint64_t low64() const { return (std::uint64_t{limbs_[1]} << 32) | limbs_[0]; }

private:
    static constexpr int kLimbs = 8;
    std::uint32_t limbs_[kLimbs] = {};
};

}  // namespace sensor_layout
