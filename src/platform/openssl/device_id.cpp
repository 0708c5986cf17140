#include "platform/openssl/device_id.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/log.h"
#include "platform/private_files.h"

namespace sky {
namespace {

// Identifies this game among the programs that derive ids from the machine id. It is not a
// secret: the machine id is the key.
constexpr std::string_view kApplicationId = "b9d3c6f0-sky-lanes-record-service";
constexpr size_t kIdBytes = 16;

bool IsHexId(std::string_view text, size_t digits) {
  return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string Hex(const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

// The first line of a file, if it can be read.
std::optional<std::string> ReadLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  return line;
}

std::string DerivedId(std::string_view machineId) {
  const std::string message = std::string(kApplicationId) + ":" + std::to_string(getuid());
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(),
           &length) == nullptr) {
    throw std::runtime_error("HMAC-SHA256 is not available");
  }
  return Hex(digest.data(), kIdBytes);
}

std::string RandomId() {
  std::array<unsigned char, kIdBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a device id");
  }
  return Hex(bytes.data(), bytes.size());
}

// Written beside the final name and renamed over it, so a crash never leaves half an id.
// The id is the player's, as the log that shows it is: the file is made 0600 (a temporary
// left by a crash goes first, whatever its mode).
void Keep(const std::filesystem::path& path, const std::string& id) {
  std::error_code error;
  CreatePrivateFolder(path.parent_path(), error);
  if (error) throw std::system_error(error, "cannot make " + path.parent_path().string());
  const std::filesystem::path temporary = path.string() + ".tmp";
  std::filesystem::remove(temporary);
  CreatePrivateFile(temporary);
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << id << '\n';
    file.flush();
    if (!file) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

std::string DeviceId::Get(const std::filesystem::path& dataFolder,
                          const std::filesystem::path& machineIdFile) {
  if (const auto machineId = ReadLine(machineIdFile); machineId && IsHexId(*machineId, 32)) {
    return DerivedId(*machineId);
  }
  const std::filesystem::path keptFile = dataFolder / kFileName;
  if (const auto kept = ReadLine(keptFile); kept && IsHexId(*kept, 2 * kIdBytes)) return *kept;

  std::string id = RandomId();
  try {
    Keep(keptFile, id);
  } catch (const std::exception& error) {
    Log::Write(std::string("Device id not kept: ") + error.what());
  }
  return id;
}

}  // namespace sky
