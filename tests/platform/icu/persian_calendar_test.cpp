/*
 * Checks conversion between Persian calendar fields and a DateTime in both directions, down to the
 * millisecond. It also checks that fields naming no real date or time throw, and that a calendar
 * still works after being moved.
 */
#include "platform/persian_calendar.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(PersianCalendar, KeepsSecondsAndMillisecondsBothWays) {
  PersianCalendar calendar;
  const PersianDateTimeFields fields{.year = 1402,
                                     .month = 12,
                                     .day = 29,
                                     .hour = 23,
                                     .minute = 59,
                                     .second = 58,
                                     .millisecond = 999};
  const DateTime at = calendar.DateTimeOf(fields);
  // 1402 is not a leap year, so 29/12 is its last day and this is a millisecond-exact time within
  // the last two seconds of that year.
  EXPECT_EQ(at, DateTime::FromGregorian(2024, 3, 19, 23, 59, 58, 999));
  const PersianDateTimeFields back = calendar.FieldsOf(at);
  EXPECT_EQ(back.year, 1402);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.millisecond, 999);
}

TEST(PersianCalendar, RejectsFieldsInsteadOfRollingThemOver) {
  PersianCalendar calendar;
  const PersianDateTimeFields valid{
      .year = 1403, .month = 12, .day = 30, .hour = 0, .minute = 0, .second = 0, .millisecond = 0};
  EXPECT_NO_THROW(calendar.DateTimeOf(valid));  // 1403 is a leap year
  const auto with = [&](auto change) {
    PersianDateTimeFields fields = valid;
    change(fields);
    return fields;
  };
  // Each entry changes one field of a valid date, so that field alone causes the throw. Year 1404
  // fails through its day: month 12 has only 29 days then.
  for (const PersianDateTimeFields& fields :
       {with([](auto& f) { f.second = 60; }), with([](auto& f) { f.second = -1; }),
        with([](auto& f) { f.millisecond = 1000; }), with([](auto& f) { f.year = 1404; }),
        with([](auto& f) { f.month = INT32_MIN; }), with([](auto& f) { f.day = INT32_MAX; })}) {
    EXPECT_THROW(calendar.DateTimeOf(fields), CalendarError);
  }
}

TEST(PersianCalendar, AMovedCalendarKeepsWorking) {
  PersianCalendar first;
  PersianCalendar second = std::move(first);
  EXPECT_EQ(second.FieldsOf(DateTime::FromGregorian(2021, 3, 21)).year, 1400);
}

}  // namespace
}  // namespace sky
