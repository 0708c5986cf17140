/*
 * Checks the JSON text that RequestModel writes, mostly as exact pieces of text, because member
 * order, explicit nulls and escaping matter as well as the values. Where the meaning is what
 * counts, the text is parsed back with nlohmann's ordered_json. Members are set directly on a
 * model and ToRequestText turns them into one line.
 */
#include "online/request_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace sky {
namespace {

TEST(RequestModelText, NewModelWritesAll43MembersInDeclaredOrder) {
  // The pieces join into one text with no white space between members. The 43 are action and
  // postData, 30 numbered par members, two page numbers, four arrays and five tokens.
  const std::string expected =
      R"({"action":null,"postData":null,"par1":null,"par2":null,"par3":null,"par4":null,)"
      R"("par5":null,"par6":null,"par7":null,"par8":null,"par9":null,"par10":null,"par11":null,)"
      R"("par12":null,"par13":null,"par14":null,"par15":null,"par16":null,"par17":null,)"
      R"("par18":null,"par19":null,"par20":null,"par21":null,"par22":null,"par23":null,)"
      R"("par24":null,"par25":null,"par26":null,"par27":null,"par28":null,"par29":null,)"
      R"("par30":null,"PageIndex":0,"PageSize":0,"parArray":null,"parArray2":null,)"
      R"("parArray3":null,"parArray4":null,"token":null,"token2":null,"token3":null,)"
      R"("token4":null,"token5":null})";
  const std::string text = RequestModel().ToRequestText();
  EXPECT_EQ(text, expected);
  EXPECT_EQ(nlohmann::ordered_json::parse(text).size(), 43u);
}

TEST(RequestModelText, RecordUploadCarriesDigitsAsJsonString) {
  RequestModel request;
  request.par1 = "3f2a";
  request.par2 = "0";
  const auto written = nlohmann::ordered_json::parse(request.ToRequestText());
  EXPECT_TRUE(written["par2"].is_string());
  EXPECT_EQ(written["par2"], "0");
  EXPECT_EQ(written["par1"], "3f2a");
  // The members on both sides are part of the search, so this also fixes that unset ones are
  // written as null and not left out.
  EXPECT_NE(request.ToRequestText().find(R"("par1":"3f2a","par2":"0","par3":null)"),
            std::string::npos);
}

TEST(RequestModelText, EscapesQuotesAndBackslashesAndKeepsUtf8Bytes) {
  RequestModel request;
  // "سلام" followed by a Persian five, as UTF-8.
  const std::string persian = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xDB\xB5";
  request.par1 = "say \"hi\" \\ " + persian + "\n\x01";
  const std::string text = request.ToRequestText();
  EXPECT_NE(text.find(R"("par1":"say \"hi\" \\ )" + persian + R"(\n\u0001")"), std::string::npos)
      << text;
  EXPECT_EQ(nlohmann::ordered_json::parse(text)["par1"], *request.par1);
}

TEST(RequestModelText, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  RequestModel request;
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  request.token =
      "a\xFF"
      "b";
  // The three bytes are U+FFFD in UTF-8; the valid letters around the bad byte are kept.
  EXPECT_NE(request.ToRequestText().find("\"token\":\"a\xEF\xBF\xBD"
                                         "b\""),
            std::string::npos);
}

TEST(RequestModelText, WritesEveryKindOfValue) {
  RequestModel request;
  request.action = "list";
  // The key z stands before a on purpose: an object that sorted its keys would swap them.
  request.postData = nlohmann::ordered_json{{"z", 1}, {"a", {true, nullptr}}};
  request.par30 = "";
  request.PageIndex = -3;
  request.PageSize = 2147483647;
  // A missing element is written as null and an empty one as "", just as an empty array below
  // gives [] where an unset one gives null.
  request.parArray2 = RequestModel::TextArray{"x", std::nullopt, ""};
  request.parArray4 = RequestModel::TextArray{};
  request.token5 = "t5";
  const std::string text = request.ToRequestText();
  for (const char* piece : {R"({"action":"list","postData":{"z":1,"a":[true,null]},"par1":null)",
                            R"("par29":null,"par30":"","PageIndex":-3,"PageSize":2147483647,)",
                            R"("parArray":null,"parArray2":["x",null,""],"parArray3":null,)",
                            R"("parArray4":[],"token":null,)", R"("token5":"t5"})"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n in " << text;
  }
}

}  // namespace
}  // namespace sky
