// Whole files as bytes or text for the tests, and the little-endian words of
// a file image, read independently of the library's own decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brinvel::testing {

// Empty when the file cannot be read.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// Replaces the file, making the folders above it first.
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

// The little-endian word at byte offset `at`.
int32_t WordAt(const std::vector<unsigned char>& bytes, size_t at);
void SetWordAt(std::vector<unsigned char>& bytes, size_t at, int32_t value);

}  // namespace brinvel::testing
