#pragma once
// The record service client: at every scene load it posts the stored record score under the
// device's identifier to the record server (Services::record_server_url + a relative URL);
// the answer brings the rank and, when higher, the server's record.

#include <cstdint>
#include <functional>
#include <string>

#include "online/request_model.h"
#include "platform/component.h"
#include "platform/sequence.h"

namespace sky {

class HttpClient;

class APIService : public Component {
 public:
  void Start() override;  // posts the record

  void SetRecord();
  void GetRecord();
  void ConnectionTest(RequestModel requestBody);
  Sequence CallApiPost(std::string relativeUrl, RequestModel requestBody, std::string APIMethod,
                       std::function<void(bool)> success);

  OperationTable Operations() const override;

 private:
  void HandleRecordResponse(const std::string& text);
};

}  // namespace sky
