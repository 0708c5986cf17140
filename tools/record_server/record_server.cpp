#include "record_server/record_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sky {
namespace {

// Answers keep their members in order; requests are read into sorted objects, whose
// lookups stay cheap however many members a request carries.
using Json = nlohmann::ordered_json;
using RequestJson = nlohmann::json;

constexpr const char* kJson = "application/json";

// A request the server refuses; its text goes back as the envelope's message.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Answer(httplib::Response& response, int status, const std::string& message, Json data) {
  response.status = status;
  response.set_content(Json{{"message", message}, {"data", std::move(data)}}.dump(), kJson);
}

Json StandingData(const RecordStanding& standing) {
  const Json record = standing.record ? Json(*standing.record) : Json(nullptr);
  return Json{{"user", {{"Id", standing.id}, {"DeviceId", standing.deviceId}, {"Record", record}}},
              {"rank", standing.rank}};
}

RequestJson ParseBody(const httplib::Request& request) {
  RequestJson body = RequestJson::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) throw BadRequest("request is not a JSON object");
  return body;
}

std::string DeviceIdOf(const RequestJson& body) {
  const auto par1 = body.find("par1");
  if (par1 == body.end() || !par1->is_string() || par1->get_ref<const std::string&>().empty()) {
    throw BadRequest("par1 must be the device id");
  }
  return par1->get<std::string>();
}

int32_t RecordOf(const RequestJson& body) {
  const auto par2 = body.find("par2");
  if (par2 == body.end() || !par2->is_string()) throw BadRequest("par2 must be the record");
  const std::string& text = par2->get_ref<const std::string&>();
  int32_t record = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), record);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw BadRequest("par2 must be a decimal 32-bit record");
  }
  return record;
}

// Runs an endpoint; refused requests get a 400 and change nothing.
httplib::Server::Handler Endpoint(
    std::function<void(const RequestJson&, httplib::Response&)> serve) {
  return [serve = std::move(serve)](const httplib::Request& request, httplib::Response& response) {
    try {
      serve(ParseBody(request), response);
    } catch (const BadRequest& refused) {
      Answer(response, 400, refused.what(), nullptr);
    } catch (const std::exception&) {
      Answer(response, 500, "the record store failed", nullptr);
    }
  };
}

std::string RefusalMessage(int status) {
  switch (status) {
    case 404:
      return "no such endpoint";
    case 413:
      return "request body over " + std::to_string(RecordServer::kMaxBodyBytes) + " bytes";
    default:
      return "request refused";
  }
}

std::unique_ptr<httplib::Server> MakeServer(const RecordServerOptions& options) {
  if (options.certificateFile.has_value() != options.keyFile.has_value()) {
    throw std::invalid_argument("HTTPS needs both a certificate and a key");
  }
  if (!options.certificateFile) {
    if (options.host != "127.0.0.1") {
      throw std::invalid_argument("plain HTTP is served on 127.0.0.1 only");
    }
    return std::make_unique<httplib::Server>();
  }
  auto server = std::make_unique<httplib::SSLServer>(options.certificateFile->c_str(),
                                                     options.keyFile->c_str());
  if (!server->is_valid()) throw std::runtime_error("cannot load the certificate or the key");
  return server;
}

}  // namespace

RecordServer::RecordServer(const RecordServerOptions& options)
    : store_(options.database),
      server_(MakeServer(options)),
      https_(options.certificateFile.has_value()) {
  Route();
  port_ = options.port == 0
              ? server_->bind_to_any_port(options.host)
              : (server_->bind_to_port(options.host, options.port) ? options.port : -1);
  if (port_ <= 0) {
    throw std::runtime_error("cannot listen on " + options.host + ":" +
                             std::to_string(options.port));
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is only heard once the loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordServer::~RecordServer() {
  server_->stop();
  thread_.join();
}

void RecordServer::Route() {
  server_->set_payload_max_length(kMaxBodyBytes);
  server_->Post(
      "/api/setrecord", Endpoint([this](const RequestJson& body, httplib::Response& response) {
        const std::string deviceId = DeviceIdOf(body);
        const int32_t record = RecordOf(body);
        Answer(response, 200, "record kept", StandingData(store_.SetRecord(deviceId, record)));
      }));
  server_->Post(
      "/api/getrecord", Endpoint([this](const RequestJson& body, httplib::Response& response) {
        Answer(response, 200, "record found", StandingData(store_.GetRecord(DeviceIdOf(body))));
      }));
  server_->Post("/api/user/test-connection",
                Endpoint([](const RequestJson&, httplib::Response& response) {
                  Answer(response, 200, "connected", nullptr);
                }));
  // httplib's own refusals (too large, unknown path) get an envelope too.
  const httplib::Server::HandlerWithResponse refusal = [](const httplib::Request&,
                                                          httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Answer(response, response.status, RefusalMessage(response.status), nullptr);
    return httplib::Server::HandlerResponse::Handled;
  };
  server_->set_error_handler(refusal);
}

}  // namespace sky
