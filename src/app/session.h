#pragma once
// What both front ends set up around the world: the data folder, the log, the saved
// progress, the random numbers and the record server's connection.

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky {

// The exit code of a run whose session cannot open: the command line named a folder or a
// file that cannot be used, a bad value like any other.
inline constexpr int kSessionUnusable = 2;

class Session {
 public:
  // Null, with the reason printed, when the data folder or the log file cannot be used.
  static std::unique_ptr<Session> Open(const Options& options);
  // Saves the progress the store holds and detaches the log.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The services every front end shares; each adds its pointer, sound and ads.
  Services BaseServices();
  const std::filesystem::path& DataDir() const { return data_dir_; }

 private:
  Session(const Options& options, std::filesystem::path data_dir,
          std::unique_ptr<FileLogSink> file_log);

  std::filesystem::path data_dir_;
  std::unique_ptr<FileLogSink> file_log_;
  StderrLogSink stderr_log_;
  bool verbose_;
  SeededRandom random_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<HttpClient> http_;
  std::string device_id_;
  std::string record_server_url_;
};

}  // namespace sky
