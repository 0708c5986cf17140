// The Solar Hijri date texts and the Persian digit conversion of RequestModel.
#include <string>
#include <vector>

#include "online/parse_decimal_int32.h"
#include "online/request_model.h"

namespace sky {
namespace {

// ICU calendars are costly to create and not thread-safe, so each thread keeps one.
PersianCalendar& ThreadCalendar() {
  // Created on a thread's first call and destroyed when that thread ends, so the reference must
  // not be handed to another thread.
  thread_local PersianCalendar calendar;
  return calendar;
}

// Every piece between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into `text`, which must outlive them. "1402//5" split at '/' gives
  // "1402", "" and "5".
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // For the last piece `end` is npos, and substr cuts the oversized length down to what is left.
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// The index must be within `pieces`; ToGregorian checks the counts before it calls this. An empty
// piece is refused as not being an integer.
int32_t ReadField(const std::vector<std::string_view>& pieces, size_t index, const char* what) {
  const std::optional<int32_t> value = ParseDecimalInt32(pieces[index]);
  if (!value) throw CalendarError(std::string("Solar Hijri ") + what + " is not a decimal integer");
  return *value;
}

std::string DayText(const PersianDateTimeFields& fields) {
  return std::to_string(fields.year) + "/" + std::to_string(fields.month) + "/" +
         std::to_string(fields.day);
}

}  // namespace

std::optional<DateTime> RequestModel::ToGregorian(const std::optional<std::string>& JalaliDate) {
  // The test for a value comes first, since the other two read the string.
  if (!JalaliDate || JalaliDate->empty() || *JalaliDate == "NULL") return std::nullopt;
  // Every single space separates, so a leading or doubled space leaves an empty date or time part,
  // which the count checks below refuse. Pieces beyond the needed ones are ignored: "1402/1/5
  // 8:07:30" is read as 8:07.
  const auto parts = Split(*JalaliDate, ' ');
  if (parts.size() < 2) throw CalendarError("Solar Hijri date-time has no time part");
  const auto date = Split(parts[0], '/');
  const auto time = Split(parts[1], ':');
  if (date.size() < 3) throw CalendarError("Solar Hijri date needs year/month/day");
  if (time.size() < 2) throw CalendarError("Solar Hijri time needs hour:minute");

  PersianDateTimeFields fields;
  fields.year = ReadField(date, 0, "year");
  fields.month = ReadField(date, 1, "month");
  fields.day = ReadField(date, 2, "day");
  fields.hour = ReadField(time, 0, "hour");
  fields.minute = ReadField(time, 1, "minute");
  return ThreadCalendar().DateTimeOf(fields);
}

std::string RequestModel::ToJalali(const std::optional<DateTime>& GregorianDate) {
  if (!GregorianDate) return "NULL";
  const PersianDateTimeFields fields = ThreadCalendar().FieldsOf(*GregorianDate);
  // Only the minute is padded: year 1402, month 1, day 5, hour 8 and minute 7 give "1402/1/5
  // 8:07".
  return DayText(fields) + " " + std::to_string(fields.hour) + ":" +
         (fields.minute < 10 ? "0" : "") + std::to_string(fields.minute);
}

std::string RequestModel::ToJalaliDay(const std::optional<DateTime>& GregorianDate) {
  if (!GregorianDate) return "NULL";
  return DayText(ThreadCalendar().FieldsOf(*GregorianDate));
}

std::optional<PersianCalendar> RequestModel::ToJalaliCalendar(
    const std::optional<DateTime>& GregorianDate) {
  if (!GregorianDate) return std::nullopt;
  return PersianCalendar();
}

std::string RequestModel::ConvertNumsToEnglish(std::string_view str) {
  // U+06F0 to U+06F9 are 0xDB 0xB0 to 0xDB 0xB9 in UTF-8; 0xDB only ever starts a character,
  // so a byte match is a code point match.
  std::string result;
  // The result is never longer than the input, as two bytes become one or a byte is copied.
  result.reserve(str.size());
  for (size_t i = 0; i < str.size(); ++i) {
    // The length test must come before the reads of the next byte; a 0xDB at the very end is
    // copied unchanged.
    const bool persianDigit = static_cast<unsigned char>(str[i]) == 0xDB && i + 1 < str.size() &&
                              static_cast<unsigned char>(str[i + 1]) >= 0xB0 &&
                              static_cast<unsigned char>(str[i + 1]) <= 0xB9;
    if (persianDigit) {
      // 0xDB 0xB5 gives '0' + 5, which is '5'.
      result += static_cast<char>('0' + (static_cast<unsigned char>(str[i + 1]) - 0xB0));
      // Skips the digit's second byte, which would otherwise be copied as a stray byte after the
      // ASCII digit.
      ++i;
    } else {
      result += str[i];
    }
  }
  return result;
}

}  // namespace sky
