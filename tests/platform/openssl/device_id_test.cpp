/*
 * Checks how a device id is derived from a machine-id file, or made at random and kept in a data
 * folder when that file is missing or unusable. The fixture places both paths inside one temporary
 * folder, so a test decides what exists by writing files before it calls DeviceId::Get. Calling
 * Get again with the same data folder shows whether the id was kept.
 */
#include "platform/openssl/device_id.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "helpers/temp_dir.h"
#include "platform/log.h"

namespace sky {
namespace {

bool IsHexId(const std::string& id) {
  // The length check also rejects an empty string, in which find_first_not_of finds nothing wrong.
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  // st_mode also carries the file type; the mask leaves the permission bits, so 0100600 becomes
  // 0600.
  return status.st_mode & 0777;
}

class DeviceIdTest : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return folder_.path() / "data"; }
  // Each call overwrites the same file, so a later text replaces the earlier one at an unchanged
  // path.
  std::filesystem::path MachineId(const std::string& text) const {
    const auto path = folder_.path() / "machine-id";
    WriteFile(path, text);
    return path;
  }
  std::filesystem::path NoMachineId() const { return folder_.path() / "missing"; }

  test::TempDir folder_;
};

TEST_F(DeviceIdTest, DerivesAStableIdFromTheMachineIdWithoutRevealingIt) {
  const std::string machineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
  const std::string id = DeviceId::Get(Data(), MachineId(machineId + "\n"));
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_NE(id, machineId);
  EXPECT_EQ(id.find(machineId.substr(0, 8)), std::string::npos);
  EXPECT_EQ(DeviceId::Get(Data(), MachineId(machineId + "\n")), id);
  EXPECT_NE(DeviceId::Get(Data(), MachineId("00000000000000000000000000000001\n")), id);
  EXPECT_FALSE(std::filesystem::exists(Data())) << "nothing is kept when the machine has an id";
}

TEST_F(DeviceIdTest, KeepsARandomIdWhenTheMachineHasNone) {
  for (const std::string& unusable : {std::string(), std::string("uninitialized\n"),
                                      std::string("3D1219C7C4C5404AAA1F6D2A48ADFDA4\n")}) {
    SCOPED_TRACE(unusable);
    // A fresh folder for each text, or the id kept in the first round could answer for the next
    // ones.
    test::TempDir data;
    const std::string id = DeviceId::Get(data.path(), MachineId(unusable));
    EXPECT_TRUE(IsHexId(id)) << id;
    // A second random id would differ, so equality means that the first was read back.
    EXPECT_EQ(DeviceId::Get(data.path(), NoMachineId()), id);
  }
}

TEST_F(DeviceIdTest, RandomIdsDifferBetweenDataFoldersAndCreateTheFolder) {
  const std::string first = DeviceId::Get(Data() / "a" / "b", NoMachineId());
  EXPECT_TRUE(std::filesystem::exists(Data() / "a" / "b" / DeviceId::kFileName));
  EXPECT_NE(DeviceId::Get(Data() / "c", NoMachineId()), first);
  EXPECT_EQ(DeviceId::Get(Data() / "a" / "b", NoMachineId()), first);
}

// The kept id is the player's, as the log that shows it: owner-only under the usual umask,
// also when a crash left a readable temporary behind. A folder made for it is the owner's
// too; one that was there keeps its mode.
TEST_F(DeviceIdTest, TheKeptIdIsTheOwnersOnly) {
  // With 022 a plainly created file gets 0644 and a folder 0755, so the 0600 and 0700 below can't
  // come from the umask alone.
  const mode_t umask_before = umask(022);
  const struct {
    bool folder_and_leftover_there;
    unsigned folder_mode;
  } cases[] = {{false, 0700u}, {true, 0755u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder_and_leftover_there);
    test::TempDir data;
    const auto kept = data.path() / "data" / DeviceId::kFileName;
    if (c.folder_and_leftover_there) {
      std::filesystem::create_directories(kept.parent_path());
      WriteFile(kept.string() + ".tmp", "half an id");
    }
    DeviceId::Get(kept.parent_path(), NoMachineId());
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_EQ(ModeOf(kept.parent_path()), c.folder_mode);
  }
  // The umask belongs to the whole process; a failed EXPECT doesn't leave the test early, so this
  // still runs.
  umask(umask_before);
}

TEST_F(DeviceIdTest, ReplacesADamagedKeptId) {
  std::filesystem::create_directories(Data());
  WriteFile(Data() / DeviceId::kFileName, "not an id\n");
  const std::string id = DeviceId::Get(Data(), NoMachineId());
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_EQ(DeviceId::Get(Data(), NoMachineId()), id);
}

TEST_F(DeviceIdTest, StillGivesAnIdWhenItCannotBeKept) {
  // A regular file at this path keeps the folder from being created, so nothing can be stored
  // below it.
  WriteFile(Data(), "a file where the data folder should be");
  LogCapture log;
  const std::string id = DeviceId::Get(Data(), NoMachineId());
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_EQ(log.CountPrefix("Device id not kept: "), 1);
}

}  // namespace
}  // namespace sky
