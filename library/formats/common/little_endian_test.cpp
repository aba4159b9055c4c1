// Words go to and come from files least significant byte first, whatever
// the host's order.
#include "formats/common/little_endian.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brinvel {
namespace {

TEST(LittleEndian, WordsAreStoredLeastSignificantByteFirst) {
  const struct {
    int32_t word;
    unsigned char bytes[4];
  } cases[] = {
      {0x0000F5AB, {0xAB, 0xF5, 0x00, 0x00}},
      {static_cast<int32_t>(0x89ABCDEFu), {0xEF, 0xCD, 0xAB, 0x89}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    unsigned char out[4] = {};
    EncodeWordLE(c.word, out);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.bytes[i]) << c.word << " byte " << i;
    EXPECT_EQ(DecodeWordLE(c.bytes), c.word);
  }
  unsigned char all[16];
  for (int i = 0; i < 4; ++i) EncodeWordLE(cases[i].word, all + 4 * i);
  int32_t words[4] = {};
  DecodeWordsLE(all, words, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(words[i], cases[i].word) << i;
  // The same bytes read straight into the words' place.
  int32_t inPlace[4];
  std::memcpy(inPlace, all, sizeof all);
  DecodeWordsInPlaceLE(inPlace, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(inPlace[i], cases[i].word) << i;
}

}  // namespace
}  // namespace brinvel
