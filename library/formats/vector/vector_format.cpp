// The string transform and the degree words of the own vector format.
#include "formats/vector/vector_format.h"

#include <cmath>

namespace brinvel {

void TransformBytes(const unsigned char* from, unsigned char* to, size_t count) {
  // Branch-free so that the loop vectorises: 0xFF keeps its value.
  for (size_t i = 0; i < count; ++i) {
    const unsigned char b = from[i];
    to[i] = static_cast<unsigned char>(b ^ (b == 0xFF ? 0x00 : 0xFF));
  }
}

int32_t EncodeDegrees(double degrees) {
  const long double scaled = static_cast<long double>(degrees) * kDegreeScale;
  // Truncate to 64 bits and keep the low word; values no word can hold
  // (never a real box) give 0 instead of undefined behaviour.
  if (!(std::fabs(scaled) < 9.0e18L)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(scaled)));
}

double DecodeDegrees(int32_t word) {
  const double degrees = static_cast<double>(static_cast<long double>(word) * kDegreeUnit);
  // The nearest double may lie just inside the word's value, and saving it
  // again would truncate it to the next word toward zero: a map re-saved
  // after every open would shrink by 0.0000001 degree each time. The next
  // double outward is as close to the word's value and saves as the same word.
  if (EncodeDegrees(degrees) == word) return degrees;
  return std::nextafter(degrees, word < 0 ? -HUGE_VAL : HUGE_VAL);
}

}  // namespace brinvel
