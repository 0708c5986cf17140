#pragma once
// Whole files as byte strings, for tests that make or inspect files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sky::test {

inline void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Empty when the file cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sky::test
