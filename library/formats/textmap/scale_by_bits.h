// Scale thresholds of the text map header's LevelN= bit counts.
#pragma once

#include <cstdint>

namespace brinvel {

// Index b is the scale threshold of a level drawn with b bits of
// coordinate resolution; bit counts of this size or more are ignored.
constexpr int kScaleByBitsCount = 27;

constexpr int32_t ScaleByBits[kScaleByBitsCount] = {
    2000000, 2000000, 2000000, 2000000, 2000000, 2000000, 2000000, 2000000, 2000000, 2000000,
    1200000, 800000,  300000,  200000,  80000,   50000,   20000,   12000,   5000,    3000,
    2000,    800,     500,     200,     120,     50,      15,
};

}  // namespace brinvel
