/*
 * Feeds short JSON texts to ResponseModel::Read and checks what lands in the fields. Strings and
 * data are optional, while delay is a plain number that is 0 when its member is missing. One
 * member of the wrong type, like malformed text, makes the whole read throw WireFormatError
 * instead of giving a partial response.
 */
#include "online/response_model.h"

#include <gtest/gtest.h>

#include "online/wire_json.h"

namespace sky {
namespace {

TEST(ResponseModelRead, TakesEveryKnownMember) {
  const ResponseModel response = ResponseModel::Read(
      R"({"message":"ok","data":{"a":[1,2]},"alerts":"!","delay":1.5,"token":"t1",)"
      R"("token2":"t2","token3":null,"token4":"t4","token5":"t5"})");
  EXPECT_EQ(response.message, "ok");
  ASSERT_TRUE(response.data.has_value());
  EXPECT_EQ(*response.data, nlohmann::json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(response.alerts, "!");
  EXPECT_DOUBLE_EQ(response.delay, 1.5);
  EXPECT_EQ(response.token, "t1");
  EXPECT_EQ(response.token2, "t2");
  EXPECT_EQ(response.token3, std::nullopt);
  EXPECT_EQ(response.token4, "t4");
  EXPECT_EQ(response.token5, "t5");
}

TEST(ResponseModelRead, MissingAndNullMembersStayAbsent) {
  // The second text has no null delay because that throws instead of counting as absent; only
  // leaving delay out gives 0.
  for (const char* text : {"{}", R"({"message":null,"data":null,"alerts":null,"token5":null})"}) {
    const ResponseModel response = ResponseModel::Read(text);
    EXPECT_EQ(response.message, std::nullopt) << text;
    EXPECT_FALSE(response.data.has_value()) << text;
    EXPECT_EQ(response.alerts, std::nullopt) << text;
    EXPECT_EQ(response.delay, 0.0) << text;
    EXPECT_EQ(response.token5, std::nullopt) << text;
  }
}

TEST(ResponseModelRead, MatchesNamesExactlyFirstThenIgnoringCase) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The exact name wins whether it comes before or after its other spelling, so order in the text
  // does not decide. Near names such as message_ are ignored.
  for (const Case& c : {Case{R"({"Message":"capital"})", "capital"},
                        Case{R"({"MESSAGE":"upper","message":"exact"})", "exact"},
                        Case{R"({"message":"exact","mEsSaGe":"mixed"})", "exact"},
                        Case{R"({"messages":"other","message_":"other"})", nullptr},
                        Case{R"({"extra":[1,{"x":2}],"message":"m","more":null})", "m"}}) {
    const ResponseModel response = ResponseModel::Read(c.text);
    if (c.message == nullptr) {
      EXPECT_EQ(response.message, std::nullopt) << c.text;
    } else {
      EXPECT_EQ(response.message, c.message) << c.text;
    }
  }
  EXPECT_DOUBLE_EQ(ResponseModel::Read(R"({"DELAY":4})").delay, 4.0);
  EXPECT_EQ(ResponseModel::Read(R"({"Data":{"k":1}})").data, nlohmann::json::parse(R"({"k":1})"));
}

TEST(ResponseModelRead, FailsWholeForUnreadableText) {
  // 1e400 is beyond the range of a double, and the byte 0xFF cannot occur in UTF-8. That last text
  // is an ordinary literal because a raw one would keep the escape as plain characters.
  for (const char* text :
       {"", "not json", R"({"message":"unterminated)", "[1,2]", "\"text\"", "null", "42",
        R"({"delay":null})", R"({"delay":"1.5"})", R"({"delay":true})", R"({"delay":[]})",
        R"({"Delay":{}})", R"({"message":5})", R"({"alerts":{"a":1}})", R"({"token3":[]})",
        R"({"delay":1e400})", "{\"message\":\"\xFF\"}"}) {
    EXPECT_THROW(ResponseModel::Read(text), WireFormatError) << text;
  }
}

}  // namespace
}  // namespace sky
