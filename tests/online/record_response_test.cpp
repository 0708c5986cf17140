/*
 * Feeds response texts to ReadRecordResponse and checks the user and rank it returns, or the
 * WireFormatError it throws. Envelope wraps the data part in the outer object, so most cases spell
 * out only what varies. Together the tables fix where the reader is lenient, as with numbers in
 * strings or letter case, and where it refuses.
 */
#include "online/record_response.h"

#include <gtest/gtest.h>

#include "online/wire_json.h"

namespace sky {
namespace {

// Inserts the data unquoted, so the caller decides whether it arrives as an object, as a string
// holding JSON, or as something else.
std::string Envelope(const std::string& data) {
  return R"({"message":"done","data":)" + data + R"(,"alerts":null,"delay":0})";
}

TEST(ReadRecordResponse, ReadsUserAndRank) {
  struct Case {
    const char* what;
    std::string data;
    int32_t id;
    // Empty means null or missing, which must stay distinct from an empty text here and from a
    // record of 0 below.
    std::optional<std::string> deviceId;
    std::optional<int32_t> record;
    int32_t rank;
  };
  // Data and user may each be a string whose content is parsed as JSON in turn. A missing Id reads
  // as 0, while a missing Record stays without a value. Unknown members are ignored.
  const Case cases[] = {
      {"object", R"({"user":{"Id":7,"DeviceId":"d1","Record":120},"rank":3})", 7, "d1", 120, 3},
      {"data as a string",
       R"("{\"user\":{\"Id\":7,\"DeviceId\":\"d1\",\"Record\":120},\"rank\":3}")", 7, "d1", 120, 3},
      {"record null", R"({"user":{"Id":1,"DeviceId":"d","Record":null},"rank":9})", 1, "d",
       std::nullopt, 9},
      {"record zero", R"({"user":{"Id":1,"DeviceId":"d","Record":0},"rank":9})", 1, "d", 0, 9},
      {"record missing, id missing", R"({"user":{"DeviceId":"d"},"rank":1})", 0, "d", std::nullopt,
       1},
      {"device id null", R"({"user":{"Id":2,"DeviceId":null,"Record":5},"rank":1})", 2,
       std::nullopt, 5, 1},
      {"rank as a string", R"({"user":{"Id":2,"Record":5},"rank":" 12 "})", 2, std::nullopt, 5, 12},
      {"user as a string", R"({"user":"{\"Id\":4,\"Record\":-8}","rank":2})", 4, std::nullopt, -8,
       2},
      {"numbers as strings", R"({"user":{"Id":"+4","Record":"-8"},"rank":"2"})", 4, std::nullopt,
       -8, 2},
      {"other letter case", R"({"USER":{"id":5,"deviceid":"x","RECORD":6},"Rank":4})", 5, "x", 6,
       4},
      {"32-bit limits", R"({"user":{"Id":2147483647,"Record":-2147483648},"rank":2147483647})",
       2147483647, std::nullopt, INT32_MIN, 2147483647},
      {"extra members", R"({"user":{"Id":1,"Name":"n","Record":2},"rank":1,"top":[1,2]})", 1,
       std::nullopt, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordResponse response = ReadRecordResponse(Envelope(c.data));
    EXPECT_EQ(response.user.Id, c.id);
    EXPECT_EQ(response.user.DeviceId, c.deviceId);
    EXPECT_EQ(response.user.Record, c.record);
    EXPECT_EQ(response.rank, c.rank);
  }
}

TEST(ReadRecordResponse, FailsForMissingOrMistypedParts) {
  const std::string user = R"("user":{"Id":1,"DeviceId":"d","Record":2})";
  // The rank is required, and Id may be missing but not null. Numbers with a fraction part are
  // refused even when whole, as 1.0 is. Out-of-range values must fail and not be cut to 32 bits,
  // where 4294967296 would turn into 0 and 18446744073709551615 into -1. A mistyped delay spoils a
  // response whose data is good.
  const std::string texts[] = {
      R"({"message":"no data"})",
      Envelope("null"),
      Envelope("[]"),
      Envelope("17"),
      Envelope(R"("not json")"),
      Envelope(R"("[1,2]")"),
      Envelope(R"({"rank":1})"),
      Envelope("{" + user + "}"),
      Envelope("{" + user + R"(,"rank":null})"),
      Envelope("{" + user + R"(,"rank":1.0})"),
      Envelope("{" + user + R"(,"rank":"1.5"})"),
      Envelope("{" + user + R"(,"rank":"twelve"})"),
      Envelope("{" + user + R"(,"rank":true})"),
      Envelope("{" + user + R"(,"rank":2147483648})"),
      Envelope("{" + user + R"(,"rank":-2147483649})"),
      Envelope("{" + user + R"(,"rank":"2147483648"})"),
      Envelope("{" + user + R"(,"rank":18446744073709551615})"),
      Envelope("{" + user + R"(,"rank":99999999999999999999999})"),
      Envelope(R"({"user":null,"rank":1})"),
      Envelope(R"({"user":[],"rank":1})"),
      Envelope(R"({"user":"not json","rank":1})"),
      Envelope(R"({"user":{"Id":null},"rank":1})"),
      Envelope(R"({"user":{"Id":1.5},"rank":1})"),
      Envelope(R"({"user":{"Id":4294967296},"rank":1})"),
      Envelope(R"({"user":{"Record":3000000000},"rank":1})"),
      Envelope(R"({"user":{"Record":false},"rank":1})"),
      Envelope(R"({"user":{"DeviceId":42},"rank":1})"),
      R"({"delay":"soon","data":{)" + user + R"(,"rank":1}})",
      "<html>502 Bad Gateway</html>",
  };
  // Text that is not JSON at all must raise the same exception type as a wrong member, so a caller
  // has one type to catch.
  for (const std::string& text : texts) {
    EXPECT_THROW(ReadRecordResponse(text), WireFormatError) << text;
  }
}

TEST(ReadRecordResponse, SurvivesDeeplyNestedJunk) {
  // Close to the client's 1 MiB limit on response bodies.
  const size_t depth = 400'000;
  // The brackets are balanced, so the text is valid JSON of 800,000 characters. Reading or freeing
  // it with one call per level could exhaust the stack, although the member itself is ignored.
  const std::string junk = std::string(depth, '[') + std::string(depth, ']');
  const RecordResponse response =
      ReadRecordResponse(Envelope(R"({"user":{"Id":1,"Record":2},"rank":3,"junk":)" + junk + "}"));
  EXPECT_EQ(response.rank, 3);
}

}  // namespace
}  // namespace sky
