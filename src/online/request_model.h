#pragma once
// The body of every request to the record server, with the Solar Hijri date, Persian digit
// and colour helpers that live beside it. The game fills only par1 and par2; the other
// slots are there because the server's request shape has them.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/persian_calendar.h"

namespace sky {

class RequestModel {
 public:
  using TextArray = std::vector<std::optional<std::string>>;

  // The wire members, in the order the request text writes them.
  std::optional<std::string> action;
  std::optional<nlohmann::ordered_json> postData;
  std::optional<std::string> par1;
  std::optional<std::string> par2;
  std::optional<std::string> par3;
  std::optional<std::string> par4;
  std::optional<std::string> par5;
  std::optional<std::string> par6;
  std::optional<std::string> par7;
  std::optional<std::string> par8;
  std::optional<std::string> par9;
  std::optional<std::string> par10;
  std::optional<std::string> par11;
  std::optional<std::string> par12;
  std::optional<std::string> par13;
  std::optional<std::string> par14;
  std::optional<std::string> par15;
  std::optional<std::string> par16;
  std::optional<std::string> par17;
  std::optional<std::string> par18;
  std::optional<std::string> par19;
  std::optional<std::string> par20;
  std::optional<std::string> par21;
  std::optional<std::string> par22;
  std::optional<std::string> par23;
  std::optional<std::string> par24;
  std::optional<std::string> par25;
  std::optional<std::string> par26;
  std::optional<std::string> par27;
  std::optional<std::string> par28;
  std::optional<std::string> par29;
  std::optional<std::string> par30;
  int32_t PageIndex = 0;
  int32_t PageSize = 0;
  std::optional<TextArray> parArray;
  std::optional<TextArray> parArray2;
  std::optional<TextArray> parArray3;
  std::optional<TextArray> parArray4;
  std::optional<std::string> token;
  std::optional<std::string> token2;
  std::optional<std::string> token3;
  std::optional<std::string> token4;
  std::optional<std::string> token5;

  // One JSON object without whitespace: every member in declared order, null when absent,
  // text as UTF-8 (bytes that are not UTF-8 become U+FFFD rather than failing the request).
  std::string ToRequestText() const;

  static constexpr std::array<std::string_view, 4> BoxColors{"F49349", "3BA8C6", "EFA7C3",
                                                             "189983"};
  static constexpr std::array<std::string_view, 4> BgColors{"F57F21", "109FC7", "F1669A", "137767"};

  // Reads "year/month/day hour:minute" in the Solar Hijri calendar; no value for an absent
  // or empty text or "NULL". Throws CalendarError for any other text it cannot read.
  static std::optional<DateTime> ToGregorian(const std::optional<std::string>& JalaliDate);
  // "year/month/day hour:minute" with a two-digit minute, or "NULL" for no value.
  static std::string ToJalali(const std::optional<DateTime>& GregorianDate);
  // "year/month/day", or "NULL" for no value.
  static std::string ToJalaliDay(const std::optional<DateTime>& GregorianDate);
  // A fresh calendar, or none for no value; the date itself is not used.
  static std::optional<PersianCalendar> ToJalaliCalendar(
      const std::optional<DateTime>& GregorianDate);
  // Replaces the Persian digits U+06F0 to U+06F9 by ASCII digits; nothing else changes.
  static std::string ConvertNumsToEnglish(std::string_view str);
};

}  // namespace sky
