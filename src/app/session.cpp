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
  return std::unique_ptr<Session>(new Session(options, std::move(data_dir)));
}

Session::Session(const Options& options, std::filesystem::path data_dir)
    : data_dir_(std::move(data_dir)),
      file_log_(LogFile(options, data_dir_)),
      verbose_(options.verbose),
      random_(Seed(options)),
      record_server_url_(options.record_server) {
  Log::AddSink(&file_log_);
  if (verbose_) Log::AddSink(&stderr_log_);
  prefs_ = SqlitePreferenceStore::Open(data_dir_ / "prefs.db");
  http_ = RecordServerClient(options);
  device_id_ = DeviceId::Get(data_dir_);
}

Session::~Session() {
  prefs_->Commit();
  Log::RemoveSink(&stderr_log_);
  Log::RemoveSink(&file_log_);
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
