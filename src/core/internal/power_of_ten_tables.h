// Powers of ten for the number format: exact 64-bit integers, the float
// ceilings that tell a float's decimal exponent, and division by a constant
// power of ten.
#pragma once

#include <cstdint>

namespace sensor_layout {

inline constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// The smallest binary32 at or above 10^n, for n = kFirstCeiling... A float v
// is at least 10^n exactly when v >= kPowerOfTenCeilings[n - kFirstCeiling].
inline constexpr int kFirstCeiling = -13;
inline constexpr float kPowerOfTenCeilings[] = {
    0x1.c25c28p-44f,  // 10^-13
    0x1.19799ap-40f,  // 10^-12
    0x1.5fd8p-37f,    // 10^-11
    0x1.b7cdfep-34f,  // 10^-10
    0x1.12e0cp-30f,   // 10^-9
    0x1.5798fp-27f,   // 10^-8
    0x1.ad7f2ap-24f,  // 10^-7
    0x1.0c6f7cp-20f,  // 10^-6
    0x1.4f8b5ap-17f,  // 10^-5
    0x1.a36e3p-14f,   // 10^-4
    0x1.0624dep-10f,  // 10^-3
    0x1.47ae16p-7f,   // 10^-2
    0x1.99999ap-4f,   // 10^-1
    0x1.p+0f,         // 10^0
    0x1.4p+3f,        // 10^1
    0x1.9p+6f,        // 10^2
    0x1.f4p+9f,       // 10^3
    0x1.388p+13f,     // 10^4
    0x1.86ap+16f,     // 10^5
    0x1.e848p+19f,    // 10^6
    0x1.312dp+23f,    // 10^7
    0x1.7d784p+26f,   // 10^8
    0x1.dcd65p+29f,   // 10^9
    0x1.2a05f2p+33f,  // 10^10
    0x1.74877p+36f,   // 10^11
    0x1.d1a94cp+39f,  // 10^12
    0x1.2309dp+43f,   // 10^13
    0x1.6bcc42p+46f,  // 10^14
    0x1.c6bf54p+49f,  // 10^15
    0x1.1c3794p+53f,  // 10^16
    0x1.63457ap+56f,  // 10^17
    0x1.bc16d8p+59f,  // 10^18
    0x1.158e48p+63f,  // 10^19
};

// value / 10^power for power 1..19, each a division by a constant, which
// compiles to a multiplication rather than a hardware divide.
inline std::uint64_t divideByPowerOfTen(std::uint64_t value, int power) {
    switch (power) {
        case 1: return value / 10ULL;
        case 2: return value / 100ULL;
        case 3: return value / 1000ULL;
        case 4: return value / 10000ULL;
        case 5: return value / 100000ULL;
        case 6: return value / 1000000ULL;
        case 7: return value / 10000000ULL;
        case 8: return value / 100000000ULL;
        case 9: return value / 1000000000ULL;
        case 10: return value / 10000000000ULL;
        case 11: return value / 100000000000ULL;
        case 12: return value / 1000000000000ULL;
        case 13: return value / 10000000000000ULL;
        case 14: return value / 100000000000000ULL;
        case 15: return value / 1000000000000000ULL;
        case 16: return value / 10000000000000000ULL;
        case 17: return value / 100000000000000000ULL;
        case 18: return value / 1000000000000000000ULL;
        default: return value / 10000000000000000000ULL;
    }
}

}  // namespace sensor_layout
