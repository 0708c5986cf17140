#pragma once
// The device's unique identifier for the record server: stable for this user on this
// machine across runs, and never the raw machine id, which other software treats as
// confidential. It is an HMAC-SHA256 keyed with the machine id over the game's application
// id and the user id, so it cannot be turned back into the machine id nor matched with
// what other programs derive from it. Without a machine id it is a random id kept in the
// data folder.

#include <filesystem>
#include <string>

namespace sky {

class DeviceId {
 public:
  static constexpr const char* kMachineIdFile = "/etc/machine-id";
  // Name of the file in the data folder that keeps a random id.
  static constexpr const char* kFileName = "device-id";

  // 32 lowercase hex digits. Never fails: when the random id cannot be kept, it still
  // serves this run and the log says why.
  static std::string Get(const std::filesystem::path& dataFolder,
                         const std::filesystem::path& machineIdFile = kMachineIdFile);
};

}  // namespace sky
