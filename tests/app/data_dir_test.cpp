// The default data folder follows the XDG rules by itself, with no window system asked.

#include "app/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "helpers/temp_dir.h"

namespace sky {
namespace {

// Keeps an unset variable distinct from one that is set, whatever its value; an existing value is
// overwritten.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(DataDir, TheDefaultFolderFollowsTheXdgRules) {
  const test::TempDir home;
  const std::string root = home.path().string();
  struct Case {
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::filesystem::path expected;
  };
  // An absolute XDG_DATA_HOME wins and gets "skylanes" appended. With it unset or relative, as in
  // "relative/data", the folder falls back to .local/share/skylanes under HOME. When HOME is unset
  // or relative too, the result is an empty path.
  const Case cases[] = {
      {root + "/xdg", root, home.path() / "xdg" / "skylanes"},
      {std::nullopt, root, home.path() / ".local/share/skylanes"},
      {"", root, home.path() / ".local/share/skylanes"},
      {"relative/data", root, home.path() / ".local/share/skylanes"},
      {std::nullopt, std::nullopt, {}},
      {std::nullopt, "relative/home", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg_data_home.value_or("(unset)") +
                 " HOME=" + c.home.value_or("(unset)"));
    // The environment belongs to the whole process, so both variables are set or removed for each
    // case.
    SetOrUnset("XDG_DATA_HOME", c.xdg_data_home);
    SetOrUnset("HOME", c.home);
    const std::filesystem::path dir = ResolveDataDir("");
    EXPECT_EQ(dir, c.expected);
    // Resolving also creates the folder; an empty path leaves nothing to look for.
    if (!c.expected.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
  }
}

TEST(DataDir, ARequestedFolderWinsAndIsCreated) {
  const test::TempDir dir;
  setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
  // Neither "a" nor "b" exists yet, so the missing parent has to be created as well.
  const std::filesystem::path requested = dir.path() / "a" / "b";
  EXPECT_EQ(ResolveDataDir(requested.string()), requested);
  EXPECT_TRUE(std::filesystem::is_directory(requested));
  // The XDG folder was a usable choice, and it must not be created as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "xdg"));
}

}  // namespace
}  // namespace sky
