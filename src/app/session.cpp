/*
 * Opens what a game runs on: the data folder, the log, the preferences, the HTTP client and the
 * random generator. Open() does it for live play, with a recorder if asked, and OpenReplay() takes
 * the seed, progress, device id and server answers from a replay instead. Both attach the log
 * before opening the rest, so that lines written meanwhile are caught. The session owns these
 * parts and BaseServices() only lends them, so it must outlive the world.
 */
#include "app/session.h"

#include <chrono>
#include <iostream>

#include "app/data_dir.h"
#include "app/game_version.h"
#include "app/kept_replays.h"
#include "app/replay_http.h"
#include "app/replay_recorder.h"
#include "platform/curl/curl_http_client.h"
#include "platform/no_server_http_client.h"
#include "platform/openssl/device_id.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace sky {
namespace {

uint64_t Seed(const Options& options) {
  if (options.seed_given) return options.seed;
  // Without a given seed the clock's tick count serves. Open() stores the seed in the replay's
  // header, so even such a session can be repeated.
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::string LogFile(const Options& options, const std::filesystem::path& data_dir) {
  return options.log_file.empty() ? (data_dir / "skylanes.log").string() : options.log_file;
}

// Without a record server every post fails as a network error, logged like a dead server.
std::unique_ptr<HttpClient> RecordServerClient(const Options& options) {
  if (options.record_server.empty()) return std::make_unique<NoServerHttpClient>();
  // Stays empty unless a CA file was named, so the client can tell "none given" from a path.
  std::optional<std::string> ca;
  if (!options.ca_file.empty()) ca = options.ca_file;
  return std::make_unique<CurlHttpClient>(ca);
}

// --record FILE, or with --keep-replays a new file in the data folder; empty: none.
std::filesystem::path ReplayFile(const Options& options, const std::filesystem::path& data_dir,
                                 std::string& error) {
  // An explicit file wins over --keep-replays; no kept replay is then made.
  if (!options.record_file.empty()) return options.record_file;
  if (options.keep_replays == 0) return {};
  return NextKeptReplay(data_dir, options.keep_replays, error);
}

std::unique_ptr<ReplayRecorder> OpenRecorder(const Options& options,
                                             const std::filesystem::path& data_dir,
                                             std::filesystem::path& file, bool& failed) {
  std::string error;
  file = ReplayFile(options, data_dir, error);
  std::unique_ptr<ReplayRecorder> recorder;
  if (!file.empty()) recorder = ReplayRecorder::Create(file, error);
  // The error text decides, not the null recorder: a null recorder without an error just means
  // that no recording was asked for.
  failed = !error.empty();
  if (failed) {
    std::cerr << "skylanes: cannot record the replay '" << file.string() << "': " << error << "\n";
  }
  return recorder;
}

// The data folder into `data_dir` and the log file; null, with the reason printed, when
// either cannot be used.
std::unique_ptr<FileLogSink> OpenLog(const Options& options, std::filesystem::path& data_dir) {
  data_dir = ResolveDataDir(options.data_dir);
  if (data_dir.empty()) {
    std::cerr << "skylanes: cannot use the data folder '" << options.data_dir << "'\n";
    return nullptr;
  }
  const std::string log_file = LogFile(options, data_dir);
  auto file_log = std::make_unique<FileLogSink>(log_file);
  if (file_log->IsOpen()) return file_log;
  std::cerr << "skylanes: cannot open the log file '" << log_file << "': " << file_log->OpenError()
            << "\n";
  return nullptr;
}

std::string ReplayLine(std::string_view file) {
  return "replay: this session is recorded in '" + std::string(file) + "'";
}

}  // namespace

std::unique_ptr<Session> Session::Open(const Options& options, const AdSettings& ads) {
  std::filesystem::path data_dir;
  std::unique_ptr<FileLogSink> file_log = OpenLog(options, data_dir);
  if (!file_log) return nullptr;
  std::filesystem::path replay_file;
  bool failed = false;
  std::unique_ptr<ReplayRecorder> recorder = OpenRecorder(options, data_dir, replay_file, failed);
  // A recording that was asked for but cannot be made ends the start, rather than letting the
  // session go on unrecorded.
  if (failed) return nullptr;
  std::unique_ptr<Session> session(
      new Session(options, std::move(data_dir), std::move(file_log), Seed(options)));
  session->recorder_ = std::move(recorder);
  session->AttachLog(replay_file.string());
  // Must come before the header is written, which needs the device id and preferences opened here.
  // Lines logged meanwhile wait in the recorder's prelude, in memory, so the header still comes
  // first in the file.
  session->OpenLive(options);
  if (ReplayRecorder* r = session->recorder_.get()) {
    // The preferences are taken now, before the game can change them, so a replay starts from the
    // same progress.
    r->WriteHeader({.game_version = std::string(kGameVersion),
                    .file_name = replay_file.string(),
                    .seed = session->random_seed_,
                    .ads = options.ads,
                    .debug_controls = options.debug_controls,
                    .ad_auto_close = ads.auto_close,
                    .device_id = session->device_id_,
                    .record_server_url = session->record_server_url_,
                    .prefs = session->prefs_->All()});
  }
  return session;
}

std::unique_ptr<Session> Session::OpenReplay(const Options& options, const ReplayHeader& header) {
  std::filesystem::path data_dir;
  std::unique_ptr<FileLogSink> file_log = OpenLog(options, data_dir);
  if (!file_log) return nullptr;
  // The recorded seed replaces Seed(), so the generator starts as it did in the recorded session.
  std::unique_ptr<Session> session(
      new Session(options, std::move(data_dir), std::move(file_log), header.seed));
  // The name is that of the recorded session's own replay, so the log begins with the same line as
  // it did then.
  session->AttachLog(header.file_name);
  session->OpenPlayback(header);
  return session;
}

Session::Session(const Options& options, std::filesystem::path data_dir,
                 std::unique_ptr<FileLogSink> file_log, uint64_t seed)
    : data_dir_(std::move(data_dir)),
      file_log_(std::move(file_log)),
      verbose_(options.verbose),
      random_seed_(seed),
      random_(seed) {}

// The replay's line comes first, so that a bug report's log says where its replay is.
void Session::AttachLog(std::string_view replay_file) {
  Log::AddSink(file_log_.get());
  if (verbose_) Log::AddSink(&stderr_log_);
  if (!replay_file.empty()) Log::Write(ReplayLine(replay_file));
  // The recorder joins only after the replay's line is written and so does not keep it. A replay
  // writes that line itself through this method; a kept copy would make it appear twice.
  if (recorder_) Log::AddSink(recorder_.get());
}

void Session::OpenLive(const Options& options) {
  std::unique_ptr<SqlitePreferenceStore> prefs =
      SqlitePreferenceStore::Open(data_dir_ / "prefs.db");
  // Once where the player looks; --verbose shows the log's own line there already.
  if (!prefs->NotSavedReason().empty() && !verbose_) {
    std::cerr << "skylanes: progress will not be saved: " << prefs->NotSavedReason() << "\n";
  }
  prefs_ = std::move(prefs);
  http_ = RecordServerClient(options);
  if (recorder_) {
    // The wrapper takes over the real client and passes each outcome to the frame being gathered.
    // The lambda holds a plain pointer, so the recorder must live for as long as this client can
    // deliver answers.
    http_ = std::make_unique<RecordingHttpClient>(
        std::move(http_), [r = recorder_.get()](HttpAnswer answer) {
          r->Pending().events.emplace_back(std::move(answer));
        });
  }
  device_id_ = DeviceId::Get(data_dir_);
  record_server_url_ = options.record_server;
}

void Session::OpenPlayback(const ReplayHeader& header) {
  // The progress lives in memory only, so a replay neither reads nor changes the player's
  // prefs.db.
  auto prefs = std::make_unique<MemoryPreferenceStore>();
  for (const auto& [key, value] : header.prefs) prefs->SetInt(key, value);
  prefs_ = std::move(prefs);
  auto http = std::make_unique<ReplayHttpClient>();
  // The plain pointer is taken before the move, while `http` still owns the client. It keeps the
  // exact type for the playback's Queue() and Disagreement(), and stays valid as long as http_
  // holds the client.
  replay_http_ = http.get();
  http_ = std::move(http);
  device_id_ = header.device_id;
  record_server_url_ = header.record_server_url;
}

Session::~Session() {
  // Commits while the sinks are still attached, so that whatever it logs is kept.
  prefs_->Commit();
  // The log holds plain pointers to the sinks, so they are taken out before the members they point
  // to are destroyed.
  if (recorder_) Log::RemoveSink(recorder_.get());
  Log::RemoveSink(&stderr_log_);
  Log::RemoveSink(file_log_.get());
}

Services Session::BaseServices() {
  Services services;
  // The address of the session's own generator is handed out, so callers share one sequence: each
  // draw moves it on for the others too.
  services.random = &random_;
  services.prefs = prefs_.get();
  services.http = http_.get();
  services.device_id = device_id_;
  services.record_server_url = record_server_url_;
  return services;
}

}  // namespace sky
