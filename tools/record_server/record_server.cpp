/*
 * Answers the record API, a health check and an optional static site over an HTTP server it owns.
 * An accepted request goes through Handle: Route picks the answer by path and method, CallEndpoint
 * reads the JSON body and asks the store, then AllowOrigin adds CORS headers and Log reports the
 * outcome. Requests the HTTP server turns down itself come in through Refuse instead. Bad input
 * travels as a BadRequest, which CallEndpoint turns into a 400. Apart from preflights and site
 * files, answers share one JSON envelope.
 */
#include "record_server/record_server.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sky {
namespace {

// Answers keep their members in order; requests are read into sorted objects, whose
// lookups stay cheap however many members a request carries.
using Json = nlohmann::ordered_json;
using RequestJson = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kSetRecord = "/api/setrecord";
constexpr const char* kGetRecord = "/api/getrecord";
constexpr const char* kTestConnection = "/api/user/test-connection";
constexpr const char* kHealth = "/healthz";
// DeviceIdOf spells this limit out in its message, so change both together.
constexpr size_t kMaxDeviceIdLength = 64;

// A request the server refuses; its text goes back as the envelope's message.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Callers without data pass nullptr, which is sent as an explicit null: {"message":"too many
// requests","data":null}.
ServerResponse Envelope(int status, const std::string& message, Json data) {
  ServerResponse response;
  response.status = status;
  response.headers["Content-Type"] = "application/json";
  response.body = Json{{"message", message}, {"data", std::move(data)}}.dump();
  return response;
}

ServerResponse MethodNotAllowed(const char* allowed) {
  ServerResponse response = Envelope(405, std::string("use ") + allowed, nullptr);
  response.headers["Allow"] = allowed;
  return response;
}

ServerResponse TooManyRequests() {
  ServerResponse response = Envelope(429, "too many requests", nullptr);
  response.headers["Retry-After"] = "1";
  return response;
}

// The answer to a browser asking whether a page elsewhere may post; the origin itself is
// allowed (or not) like on every answer.
ServerResponse Preflight() {
  ServerResponse preflight;
  preflight.status = 204;
  preflight.headers["Access-Control-Allow-Methods"] = "POST";
  preflight.headers["Access-Control-Allow-Headers"] = "Content-Type";
  preflight.headers["Access-Control-Max-Age"] = "600";
  return preflight;
}

Json StandingData(const RecordStanding& standing) {
  const Json record = standing.record ? Json(*standing.record) : Json(nullptr);
  return Json{{"user", {{"Id", standing.id}, {"DeviceId", standing.deviceId}, {"Record", record}}},
              {"rank", standing.rank}};
}

RequestJson ParseBody(const std::string& body) {
  // With exceptions off, malformed text comes back as a discarded value, so it ends in the same
  // 400 as valid JSON of another kind, such as an array.
  RequestJson parsed = RequestJson::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    throw BadRequest("request is not a JSON object");
  return parsed;
}

bool LooksLikeDeviceId(const std::string& text) {
  return !text.empty() && text.size() <= kMaxDeviceIdLength &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                  c == '_' || c == '-';
         });
}

std::string DeviceIdOf(const RequestJson& body) {
  const auto par1 = body.find("par1");
  // The order matters: get_ref throws on a value that is not a string, and CallEndpoint would
  // answer that with a 500 instead of a 400.
  if (par1 == body.end() || !par1->is_string() ||
      !LooksLikeDeviceId(par1->get_ref<const std::string&>())) {
    throw BadRequest("par1 must be the device id: 1 to 64 of 0-9 A-Z a-z _ -");
  }
  return par1->get<std::string>();
}

int32_t RecordOf(const RequestJson& body) {
  const auto par2 = body.find("par2");
  if (par2 == body.end() || !par2->is_string()) throw BadRequest("par2 must be the record");
  const std::string& text = par2->get_ref<const std::string&>();
  int32_t record = 0;
  // from_chars skips no blanks and takes no plus sign. "-5" is read, "12x" stops at the x and so
  // short of the end, and "2147483648" is reported as out of range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), record);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw BadRequest("par2 must be a decimal 32-bit record");
  }
  return record;
}

bool IsEndpoint(const std::string& path) {
  return path == kSetRecord || path == kGetRecord || path == kTestConnection;
}

HttpServerOptions HttpOptions(const RecordServerOptions& options) {
  if (!options.certificateFile && options.keyFile) {
    throw std::invalid_argument("HTTPS needs both a certificate and a key");
  }
  // Only this exact text passes, since no name is resolved: "localhost" is refused too.
  if (!options.certificateFile && options.host != "127.0.0.1") {
    throw std::invalid_argument("plain HTTP is served on 127.0.0.1 only");
  }
  HttpServerOptions http;
  http.host = options.host;
  http.port = options.port;
  http.certificateFile = options.certificateFile;
  http.keyFile = options.keyFile;
  http.limits.maxBodyBytes = RecordServer::kMaxBodyBytes;
  http.requestTimeout = options.requestTimeout;
  http.idleTimeout = options.idleTimeout;
  http.workerThreads = options.workerThreads;
  http.trustProxy = options.behindProxy;
  return http;
}

}  // namespace

struct RecordServer::Answered {
  // Not explicit, and with defaults, so that Route can return a bare response in braces and leave
  // the device empty.
  Answered(ServerResponse response_ = {}, std::string deviceId_ = {})
      : response(std::move(response_)), deviceId(std::move(deviceId_)) {}

  ServerResponse response;
  // The device the request named, for the access log.
  std::string deviceId;
};

RecordServer::RecordServer(const RecordServerOptions& options)
    : options_(options),
      store_(OpenRecordDatabase(options.database, options.databaseConnections)),
      limiter_(options.requestsPerSecond, options.requestBurst) {
  // Filled before the HTTP server exists, because its threads may call Handle at once and read
  // site_ without a lock.
  if (options.webRoot) site_.emplace(*options.webRoot);
  http_ = std::make_unique<HttpServer>(
      HttpOptions(options), [this](const ServerRequest& request) { return Handle(request); },
      [this](const ServerRequest& request, int status, const std::string& message) {
        return Refuse(request, status, message);
      });
}

ServerResponse RecordServer::Handle(const ServerRequest& request) {
  const Clock::time_point start = Clock::now();
  Answered answered = Route(request);
  AllowOrigin(request, answered.response);
  Log(request, answered.response.status, start, answered.deviceId);
  // A member is not moved implicitly on return; without the move the whole response would be
  // copied.
  return std::move(answered.response);
}

ServerResponse RecordServer::Refuse(const ServerRequest& request, int status,
                                    const std::string& message) {
  // No device is known at this point, and with the start taken now the logged duration is close to
  // zero.
  Log(request, status, Clock::now(), "");
  return Envelope(status, message, nullptr);
}

RecordServer::Answered RecordServer::Route(const ServerRequest& request) {
  const bool readOnly = request.method == "GET" || request.method == "HEAD";
  // Answered ahead of the limiter and the site, so neither a busy client nor a site file of that
  // name gets in its way.
  if (request.path == kHealth) {
    if (!readOnly) return {MethodNotAllowed("GET, HEAD")};
    ServerResponse response = Envelope(200, "serving", nullptr);
    response.omitBody = request.method == "HEAD";
    return {response};
  }
  if (IsEndpoint(request.path)) {
    // An OPTIONS without an Origin is no preflight and falls to the 405 below. Preflights are not
    // counted by the limiter.
    if (request.method == "OPTIONS" && request.Header("origin")) return {Preflight()};
    if (request.method != "POST") return {MethodNotAllowed("POST")};
    // Comes before the body is parsed, so a refused request costs no JSON or database work.
    if (!limiter_.Allow(request.clientAddress)) return {TooManyRequests()};
    return CallEndpoint(request.path, request);
  }
  if (site_) {
    if (!readOnly) return {MethodNotAllowed("GET, HEAD")};
    if (auto file = site_->Serve(request)) return {std::move(*file)};
  }
  return {Envelope(404, "no such endpoint", nullptr)};
}

// Refused requests get a 400 and change nothing.
RecordServer::Answered RecordServer::CallEndpoint(const std::string& path,
                                                  const ServerRequest& request) {
  Answered answered;
  try {
    // The connection test needs a JSON object too: "{}" passes, an empty body is a 400.
    const RequestJson body = ParseBody(request.body);
    if (path == kTestConnection) {
      answered.response = Envelope(200, "connected", nullptr);
      return answered;
    }
    // Set before par2 is read, so the access log names the device even when its record is refused.
    answered.deviceId = DeviceIdOf(body);
    if (path == kSetRecord) {
      const int32_t record = RecordOf(body);
      answered.response =
          Envelope(200, "record kept", StandingData(store_.SetRecord(answered.deviceId, record)));
    } else {
      // Whatever is neither of the other two paths lands here, so a path added to IsEndpoint needs
      // a branch of its own.
      answered.response =
          Envelope(200, "record found", StandingData(store_.GetRecord(answered.deviceId)));
    }
  } catch (const BadRequest& refused) {
    // This handler has to come first: BadRequest is itself a std::exception and would otherwise be
    // answered as a 500.
    answered.response = Envelope(400, refused.what(), nullptr);
  } catch (const std::exception&) {
    answered.response = Envelope(500, "the record store failed", nullptr);
  }
  return answered;
}

// Only the listed origins get the header; any other origin's page is refused by its
// browser, as it would be without CORS.
void RecordServer::AllowOrigin(const ServerRequest& request, ServerResponse& response) const {
  const auto origin = request.Header("origin");
  if (!origin || !IsEndpoint(request.path)) return;
  // Set for unlisted origins as well: the answer differs by origin, so a cache must not reuse one
  // origin's answer for another.
  response.headers["Vary"] = "Origin";
  const auto& allowed = options_.allowedOrigins;
  if (std::find(allowed.begin(), allowed.end(), *origin) != allowed.end()) {
    response.headers["Access-Control-Allow-Origin"] = *origin;
  }
}

void RecordServer::Log(const ServerRequest& request, int status, Clock::time_point start,
                       const std::string& deviceId) const {
  if (!options_.accessLog) return;
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  options_.accessLog(AccessLogLine(request, status, duration, deviceId));
}

}  // namespace sky
