#include "online/api_service.h"

#include <memory>
#include <utility>

#include "game/game_manager.h"
#include "online/record_response.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"
#include "platform/world.h"

namespace sky {

void APIService::Start() { SetRecord(); }

void APIService::SetRecord() {
  RequestModel request;
  request.par1 = GetWorld().GetServices().device_id;
  request.par2 = std::to_string(Prefs().GetInt("ScoreRecord", 0));
  StartSequence(CallApiPost("api/setrecord", std::move(request), "SetRecord", nullptr));
}

void APIService::GetRecord() {
  RequestModel request;
  request.par1 = GetWorld().GetServices().device_id;
  StartSequence(CallApiPost("api/getrecord", std::move(request), "GetRecord", nullptr));
}

void APIService::ConnectionTest(RequestModel requestBody) {
  StartSequence(
      CallApiPost("api/user/test-connection", std::move(requestBody), "ConnectionTest", nullptr));
}

// The request lives in the sequence's frame: it is released on every path out, also when
// the scene goes away while the transfer is in flight (which cancels the transfer).
Sequence APIService::CallApiPost(std::string relativeUrl, RequestModel requestBody,
                                 std::string APIMethod, std::function<void(bool)> success) {
  Log::Write("API " + APIMethod + " " + requestBody.ToRequestText());
  if (success) success(false);
  const Services& services = GetWorld().GetServices();
  HttpClient& http = Require(services.http, "HTTP client");
  std::unique_ptr<HttpRequest> request =
      http.Post(services.record_server_url + relativeUrl, requestBody.ToRequestText(),
                {{"Content-Type", "application/json"}});
  co_await WaitUntil([&request] { return request->IsDone(); });
  // The request is released when the sequence ends: the answer, up to a megabyte, is read
  // where it lies.
  const std::string& response = request->ResponseText();
  if (success) success(true);
  Log::Write("API ", response);
  if (request->IsNetworkError() || request->IsHttpError()) {
    Log::Write("API HttpError", response);
    // Why the transfer failed, which the response text cannot say: for the verbose output
    // only, so that the log holds the two lines of a failed post and no more.
    if (const std::string& reason = request->ErrorMessage(); !reason.empty()) {
      Log::WriteDetail("API network error: ", reason);
    }
    co_return;
  }
  if (APIMethod == "GetRecord" || APIMethod == "SetRecord") {
    Log::Write("API " + APIMethod + " Done!");
    HandleRecordResponse(response);
  }
}

void APIService::HandleRecordResponse(const std::string& text) {
  const RecordResponse record = ReadRecordResponse(text);
  const User& user = record.user;
  Log::Write("U=  di:" + user.DeviceId.value_or("") + "  id:" + std::to_string(user.Id) +
             "  r:" + (user.Record ? std::to_string(*user.Record) : std::string()));
  GameManager& gm = GameManager::Current();
  gm.SetRank(record.rank);
  if (user.Record) gm.SetRecord(*user.Record);
}

OperationTable APIService::Operations() const {
  static constexpr Operation kOps[] = {SKY_OPERATION(APIService, SetRecord),
                                       SKY_OPERATION(APIService, GetRecord)};
  return kOps;
}

}  // namespace sky
