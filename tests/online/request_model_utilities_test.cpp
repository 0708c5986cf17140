/*
 * Checks RequestModel's conversions between Gregorian DateTime values and Solar Hijri texts, and
 * its replacement of Persian digits. Fixed tables cover the accepted spellings, the refused ones
 * and the limits of the supported years. A second calendar calculation, written here without the
 * production code, then supplies the expected text for every day of three centuries, which is
 * converted in both directions.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "online/request_model.h"

namespace sky {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime::FromGregorian(year, month, day, hour, minute, second);
}

TEST(ToGregorian, AbsentEmptyAndExactNullGiveNoValue) {
  EXPECT_EQ(RequestModel::ToGregorian(std::nullopt), std::nullopt);
  EXPECT_EQ(RequestModel::ToGregorian(""), std::nullopt);
  EXPECT_EQ(RequestModel::ToGregorian("NULL"), std::nullopt);
}

TEST(ToGregorian, ReadsDateAndTime) {
  // Seconds are read over and dropped, as are a fourth date part and whatever follows a second
  // space. White space and a plus sign are accepted around the single numbers. The years 1399 and
  // 1403 are leap years, so their month 12 has a day 30.
  const std::pair<const char*, DateTime> cases[] = {
      {"1400/1/1 9:05", At(2021, 3, 21, 9, 5)},
      {"1400/1/1 9:05:30", At(2021, 3, 21, 9, 5)},
      {"1400/01/01 09:05:30:12 and more", At(2021, 3, 21, 9, 5)},
      {"1400/1/1/4 9:05", At(2021, 3, 21, 9, 5)},
      {"1400/1/1 0:0", At(2021, 3, 21)},
      {"1399/12/30 23:59", At(2021, 3, 20, 23, 59)},
      {"1403/12/30 12:00", At(2025, 3, 20, 12)},
      {"1402/6/31 1:2", At(2023, 9, 22, 1, 2)},
      {"+1400/\t1/1\n 9:+05", At(2021, 3, 21, 9, 5)},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(RequestModel::ToGregorian(text), expected) << text;
  }
}

TEST(ToGregorian, FailsForTextItCannotRead) {
  // Months 7 to 11 have 30 days, which rules out 1400/7/31. The values at the 32-bit limits must
  // end in the same CalendarError as ordinary bad dates, without overflowing on the way.
  for (const char* text : {"null",  // only the exact "NULL" means no value
                           "Null",
                           "1400/1/1",        // no time part
                           "1400/1/1 ",       // empty time part
                           "1400/1/1  9:05",  // two spaces: the time part is empty
                           " 1400/1/1 9:05",  // leading space: the date part is empty
                           "1400/1 9:05",
                           "1400/1/1 9",
                           "1400/1/1 9:",
                           "x/1/1 9:05",
                           "1400/1/1 9:5a",
                           "1400/1.5/1 9:05",
                           "\xDB\xB1\xDB\xB4\xDB\xB0\xDB\xB0/1/1 9:05",  // Persian digits
                           "1400/13/1 0:00",
                           "1400/0/1 0:00",
                           "1400/-1/1 0:00",
                           "1400/1/0 0:00",
                           "1400/1/32 0:00",
                           "1400/7/31 0:00",
                           "1400/12/30 0:00",  // 1400 is not a leap year
                           "1400/1/1 24:00",
                           "1400/1/1 -1:00",
                           "1400/1/1 0:60",
                           "1400/1/1 0:-1",
                           "0/1/1 0:00",
                           "10000/1/1 0:00",
                           "2147483648/1/1 0:00",
                           "1400/-2147483648/1 0:00",
                           "1400/1/-2147483648 0:00",
                           "1400/1/1 -2147483648:00"}) {
    EXPECT_THROW(RequestModel::ToGregorian(text), CalendarError) << text;
  }
}

TEST(ToJalali, WritesSolarHijriDateAndTime) {
  struct Case {
    DateTime at;
    const char* jalali;
    const char* day;
  };
  // The hour is written without padding and the minute with two digits; seconds are cut off, not
  // rounded, so 9:05:59 stays 9:05.
  for (const Case& c : {
           Case{At(2021, 3, 21, 9, 5), "1400/1/1 9:05", "1400/1/1"},
           Case{At(2021, 3, 21, 9, 5, 59), "1400/1/1 9:05", "1400/1/1"},
           Case{At(2021, 3, 21), "1400/1/1 0:00", "1400/1/1"},
           Case{At(2021, 3, 21, 0, 30), "1400/1/1 0:30", "1400/1/1"},
           Case{At(2021, 3, 20, 23, 59), "1399/12/30 23:59", "1399/12/30"},
           Case{At(2024, 12, 31, 10, 9), "1403/10/11 10:09", "1403/10/11"},
           Case{At(1970, 1, 1), "1348/10/11 0:00", "1348/10/11"},
       }) {
    EXPECT_EQ(RequestModel::ToJalali(c.at), c.jalali);
    EXPECT_EQ(RequestModel::ToJalaliDay(c.at), c.day);
  }
  EXPECT_EQ(RequestModel::ToJalali(std::nullopt), "NULL");
  EXPECT_EQ(RequestModel::ToJalaliDay(std::nullopt), "NULL");
}

TEST(ToJalali, WorksOnlyWithinTheSupportedYears) {
  const DateTime first = *RequestModel::ToGregorian("1/1/1 0:00");
  const DateTime last = *RequestModel::ToGregorian("9999/12/29 23:59");
  EXPECT_EQ(RequestModel::ToJalali(first), "1/1/1 0:00");
  EXPECT_EQ(RequestModel::ToJalali(last), "9999/12/29 23:59");
  // One day more could still be 12/30 if the last year were a leap year; two days are past its end
  // in either case.
  const int64_t twoDays = 2 * 24 * 3600 * 1000;
  for (const DateTime at :
       {DateTime::FromUnixMilliseconds(first.UnixMilliseconds() - 1),
        DateTime::FromUnixMilliseconds(last.UnixMilliseconds() + twoDays), At(-3000, 1, 1),
        DateTime::FromUnixMilliseconds(INT64_MAX), DateTime::FromUnixMilliseconds(INT64_MIN)}) {
    EXPECT_THROW(RequestModel::ToJalali(at), CalendarError) << at.UnixMilliseconds();
    EXPECT_THROW(RequestModel::ToJalaliDay(at), CalendarError) << at.UnixMilliseconds();
  }
}

TEST(ToJalaliCalendar, GivesAFreshCalendarOnlyForAValue) {
  EXPECT_FALSE(RequestModel::ToJalaliCalendar(std::nullopt).has_value());
  // The value passed in only decides whether there is a calendar: made from a date in 2000, it
  // still converts one in 2021 to 1400.
  std::optional<PersianCalendar> calendar = RequestModel::ToJalaliCalendar(At(2000, 1, 1));
  ASSERT_TRUE(calendar.has_value());
  EXPECT_EQ(calendar->FieldsOf(At(2021, 3, 21)).year, 1400);
}

// Solar Hijri arithmetic done independently of ICU: the break-year algorithm of the
// jalaali calendar libraries. Gives the Gregorian day in March of 1 Farvardin of `year`.
int FarvardinFirstInMarch(int year) {
  // Between two neighbouring entries leap years follow a regular 33-year pattern, 8 to a cycle.
  // The function is meant for years from the first entry up to, but not including, the last.
  static constexpr int kBreaks[] = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                    1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
  int leapJalali = -14;
  int previous = kBreaks[0];
  int jump = 0;
  // Adds up the leap years of the whole spans before `year`. On leaving, `previous` is the start
  // of the span that holds the year and `jump` is that span's length, which the correction below
  // needs.
  for (size_t i = 1; i < std::size(kBreaks); ++i) {
    jump = kBreaks[i] - previous;
    if (year < kBreaks[i]) break;
    leapJalali += jump / 33 * 8 + jump % 33 / 4;
    previous = kBreaks[i];
  }
  const int n = year - previous;
  leapJalali += n / 33 * 8 + (n % 33 + 3) / 4;
  // Four years before the end of a span whose length leaves 4 after whole cycles, one more leap
  // year is due.
  if (jump % 33 == 4 && jump - n == 4) ++leapJalali;
  const int gregorianYear = year + 621;
  const int leapGregorian = gregorianYear / 4 - (gregorianYear / 100 + 1) * 3 / 4 - 150;
  // For 1400 the span starts at 1210, so n is 190 and leapJalali is 294 + 47 = 341; leapGregorian
  // is 505 - 15 - 150 = 340, which gives 21 March.
  return 20 + leapJalali - leapGregorian;
}

struct JalaliDay {
  int year;
  int month;
  int day;
};

JalaliDay IndependentJalali(std::chrono::sys_days date) {
  using namespace std::chrono;
  const int gregorianYear = static_cast<int>(year_month_day(date).year());
  const auto farvardinFirst = [](int jalaliYear) {
    return sys_days(year(jalaliYear + 621) / March / FarvardinFirstInMarch(jalaliYear));
  };
  int jalaliYear = gregorianYear - 621;
  // Days before the new year in March still belong to the previous Solar Hijri year, so 20 March
  // 2021 falls in 1399.
  if (date < farvardinFirst(jalaliYear)) --jalaliYear;
  const int dayOfYear = static_cast<int>((date - farvardinFirst(jalaliYear)).count());
  // The first six months have 31 days each, 186 together, and the later ones are counted in
  // thirties. Day 365 of 1399, counted from 0, leaves 179, which is month 12, day 30.
  if (dayOfYear < 186) return {jalaliYear, dayOfYear / 31 + 1, dayOfYear % 31 + 1};
  return {jalaliYear, (dayOfYear - 186) / 30 + 7, (dayOfYear - 186) % 30 + 1};
}

TEST(SolarHijriTexts, RoundTripEveryDayFrom1900To2200) {
  using namespace std::chrono;
  const sys_days first = year(1900) / January / 1;
  const sys_days last = year(2200) / December / 31;
  for (sys_days date = first; date <= last; date += days(1)) {
    // The day number also picks the time, so hours and minutes vary over the run without a loop of
    // their own; day 61 gets 13:01. Times are whole minutes because the text holds no seconds and
    // could not give them back.
    const int index = static_cast<int>((date - first).count());
    const int hour = index % 24;
    const int minute = index % 60;
    const DateTime at = DateTime::FromUnixMilliseconds(
        duration_cast<milliseconds>(date.time_since_epoch() + hours(hour) + minutes(minute))
            .count());
    const JalaliDay expected = IndependentJalali(date);
    const std::string day = std::to_string(expected.year) + "/" + std::to_string(expected.month) +
                            "/" + std::to_string(expected.day);
    const std::string jalali =
        day + " " + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
    // Assertions, not expectations: the first wrong day ends the test instead of flooding the
    // output with up to a hundred thousand failures.
    ASSERT_EQ(RequestModel::ToJalaliDay(at), day);
    ASSERT_EQ(RequestModel::ToJalali(at), jalali);
    ASSERT_EQ(RequestModel::ToGregorian(jalali), at) << jalali;
  }
}

TEST(ConvertNumsToEnglish, ReplacesOnlyPersianDigits) {
  // Each Persian digit is two bytes, DB B0 to DB B9, and shrinks to one ASCII character. A lead
  // byte at the very end has no second byte to look at and must come through unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"\xDB\xB1\xDB\xB2\xDB\xB3", "123"},
      {"\xDB\xB0\xDB\xB1\xDB\xB2\xDB\xB3\xDB\xB4\xDB\xB5\xDB\xB6\xDB\xB7\xDB\xB8\xDB\xB9",
       "0123456789"},
      {"no digits here 42", "no digits here 42"},
      {"\xD9\xA1\xD9\xA2\xD9\xA3", "\xD9\xA1\xD9\xA2\xD9\xA3"},  // Arabic-Indic stay
      {"\xD8\xB3\xDB\xB5-\xDB\xB9",
       "\xD8\xB3"
       "5-9"},
      {"\xDB\xBA\xDB\xAF", "\xDB\xBA\xDB\xAF"},  // neighbours of the digit range
      {"end \xDB", "end \xDB"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(RequestModel::ConvertNumsToEnglish(text), expected) << text;
  }
}

}  // namespace
}  // namespace sky
