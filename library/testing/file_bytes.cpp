// Reading and writing whole files for the tests.
#include "testing/file_bytes.h"

#include <fstream>
#include <iterator>

namespace brinvel::testing {

// The stream iterator reads to end of stream. A file that failed to open gives end at once, so the
// result is empty.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through WriteText, so both writers share the folder creation and the truncation.
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  WriteText(path, std::string(bytes.begin(), bytes.end()));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  // A bare file name has no parent path, so nothing is created for it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

int32_t WordAt(const std::vector<unsigned char>& bytes, size_t at) {
  // The byte at `at` is the lowest. at() throws std::out_of_range when fewer than four bytes start
  // there. Bytes 01 00 00 80 give 0x80000001, which is negative as int32_t.
  return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
                 uint32_t(bytes.at(at + 3)) << 24);
}

void SetWordAt(std::vector<unsigned char>& bytes, size_t at, int32_t value) {
  // Writes the lowest byte first, the inverse of WordAt.
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = uint8_t(uint32_t(value) >> (8 * i));
}

}  // namespace brinvel::testing
