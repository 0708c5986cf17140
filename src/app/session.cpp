#include "app/session.h"

#include <chrono>
#include <iostream>

#include "app/data_dir.h"
#include "platform/curl/curl_http_client.h"
#include "platform/openssl/device_id.h"
#include "platform/no_server_http_client.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace sky {
namespace {

uint64_t Seed(const Options& options) {
  if (options.seed_given) return options.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::string LogFile(const Options& options, const std::filesystem::path& data_dir) {
  return options.log_file.empty() ? (data_dir / "skylanes.log").string() : options.log_file;
}

// Without a record server every post fails as a network error, logged like a dead server.
std::unique_ptr<HttpClient> RecordServerClient(const Options& options) {
  if (options.record_server.empty()) return std::make_unique<NoServerHttpClient>();
  std::optional<std::string> ca;
  if (!options.ca_file.empty()) ca = options.ca_file;
  return std::make_unique<CurlHttpClient>(ca);
}

}  // namespace

std::unique_ptr<Session> Session::Open(const Options& options) {
  std::filesystem::path data_dir = ResolveDataDir(options.data_dir);
  if (data_dir.empty()) {
    std::cerr << "skylanes: cannot use the data folder '" << options.data_dir << "'\n";
    return nullptr;
  }
  const std::string log_file = LogFile(options, data_dir);
  auto file_log = std::make_unique<FileLogSink>(log_file);
  if (!file_log->IsOpen()) {
    std::cerr << "skylanes: cannot open the log file '" << log_file
              << "': " << file_log->OpenError() << "\n";
    return nullptr;
  }
  return std::unique_ptr<Session>(new Session(options, std::move(data_dir), std::move(file_log)));
}

Session::Session(const Options& options, std::filesystem::path data_dir,
                 std::unique_ptr<FileLogSink> file_log)
    : data_dir_(std::move(data_dir)),
      file_log_(std::move(file_log)),
      verbose_(options.verbose),
      random_(Seed(options)),
      record_server_url_(options.record_server) {
  Log::AddSink(file_log_.get());
  if (verbose_) Log::AddSink(&stderr_log_);
  std::unique_ptr<SqlitePreferenceStore> prefs =
      SqlitePreferenceStore::Open(data_dir_ / "prefs.db");
  // Once where the player looks; --verbose shows the log's own line there already.
  if (!prefs->NotSavedReason().empty() && !verbose_) {
    std::cerr << "skylanes: progress will not be saved: " << prefs->NotSavedReason() << "\n";
  }
  prefs_ = std::move(prefs);
  http_ = RecordServerClient(options);
  device_id_ = DeviceId::Get(data_dir_);
}

Session::~Session() {
  prefs_->Commit();
  Log::RemoveSink(&stderr_log_);
  Log::RemoveSink(file_log_.get());
}

Services Session::BaseServices() {
  Services services;
  services.random = &random_;
  services.prefs = prefs_.get();
  services.http = http_.get();
  services.device_id = device_id_;
  services.record_server_url = record_server_url_;
  return services;
}

}  // namespace sky
