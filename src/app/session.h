#pragma once
// What both front ends set up around the world: the data folder, the log, the saved
// progress, the random numbers, the record server's connection and the session's replay:
// the one it records, or the one it plays back.

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/replay_format.h"
#include "platform/ads/ad_settings.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky {

class ReplayHttpClient;
class ReplayRecorder;

// The exit code of a run whose session cannot open: the command line named a folder or a
// file that cannot be used, a bad value like any other.
inline constexpr int kSessionUnusable = 2;

class Session {
 public:
  // Null, with the reason printed, when the data folder, the log file or the replay to
  // record cannot be used. `ads`: how the runner serves ads, which a replay must know.
  static std::unique_ptr<Session> Open(const Options& options, const AdSettings& ads);
  // A session that plays `header`'s recording again: its seed, device and stored progress
  // (kept in memory: a replay saves nothing), and the record server's answers from the file.
  static std::unique_ptr<Session> OpenReplay(const Options& options, const ReplayHeader& header);
  // Saves the progress the store holds and detaches the log.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The services every front end shares; its GameWorld adds its pointer, sound and ads.
  Services BaseServices();
  const std::filesystem::path& DataDir() const { return data_dir_; }
  // The replay being written; null when none is.
  ReplayRecorder* Recorder() const { return recorder_.get(); }
  // While playing a replay back: where its answers go; null otherwise.
  ReplayHttpClient* ReplayHttp() const { return replay_http_; }

 private:
  Session(const Options& options, std::filesystem::path data_dir,
          std::unique_ptr<FileLogSink> file_log, uint64_t seed);
  void AttachLog(std::string_view replay_file);
  void OpenLive(const Options& options);
  void OpenPlayback(const ReplayHeader& header);

  std::filesystem::path data_dir_;
  std::unique_ptr<FileLogSink> file_log_;
  std::unique_ptr<ReplayRecorder> recorder_;
  StderrLogSink stderr_log_;
  bool verbose_;
  uint64_t random_seed_;
  SeededRandom random_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<HttpClient> http_;
  ReplayHttpClient* replay_http_ = nullptr;
  std::string device_id_;
  std::string record_server_url_;
};

}  // namespace sky
