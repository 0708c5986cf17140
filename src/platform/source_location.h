#pragma once
// A place in the source, as std::source_location gives it; ours because the standard
// libraries of clang 14 (the fuzz build) and of the browser's compiler do not have that yet.
// Used as a default argument, SourceLocation::Current() is the place of the call.

#include <string_view>

namespace sky {

struct SourceLocation {
  const char* file = "";
  int line = 0;

  static constexpr SourceLocation Current(const char* file_here = __builtin_FILE(),
                                          int line_here = __builtin_LINE()) noexcept {
    return {file_here, line_here};
  }
  // The file's own name without its folders: the same whatever folder the game was built in.
  std::string_view FileName() const {
    const std::string_view path = file;
    return path.substr(path.find_last_of('/') + 1);
  }
};

}  // namespace sky
