// The Solar Hijri calendar from the browser's Intl (ICU inside the browser): Intl gives the
// year, month and day of a moment in UTC; the inverse steps from an estimate to the day.

#include "platform/persian_calendar.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>

namespace sky {
namespace {

constexpr int64_t kDayMilliseconds = 86'400'000;
// 1 Farvardin of year 1, in days from 1970-01-01, and the calendar's mean year.
constexpr int64_t kFirstDay = -492'268;
constexpr double kMeanYearDays = 365.24219;

// clang-format off
EM_JS(int, js_persian_date, (double milliseconds, int32_t* fields), {
  try {
    if (!Module.persianDates) {
      Module.persianDates = new Intl.DateTimeFormat("en-u-ca-persian-nu-latn", {
        timeZone: "UTC", year: "numeric", month: "numeric", day: "numeric"});
    }
    const parts = Module.persianDates.formatToParts(new Date(milliseconds));
    const field = (type) => Number(parts.find((part) => part.type === type).value);
    HEAP32[fields >> 2] = field("year");
    HEAP32[(fields >> 2) + 1] = field("month");
    HEAP32[(fields >> 2) + 2] = field("day");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

void CheckYear(int32_t year) {
  if (year < PersianCalendar::kMinYear || year > PersianCalendar::kMaxYear) {
    throw CalendarError("Solar Hijri year " + std::to_string(year) + " is not supported");
  }
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days before the day in its year: six months of 31 days, then months of 30.
int64_t DayOfYear(int32_t month, int32_t day) {
  const int64_t months = month - 1;
  return (months <= 6 ? months * 31 : 186 + (months - 6) * 30) + day - 1;
}

}  // namespace

struct PersianCalendar::Backend {
  // Year, month, day of the day `days` after 1970-01-01.
  std::array<int32_t, 3> DateOf(int64_t days) const {
    std::array<int32_t, 3> date{};
    const double milliseconds = static_cast<double>(days * kDayMilliseconds);
    if (!js_persian_date(milliseconds, date.data())) {
      throw CalendarError("date-time outside the Solar Hijri calendar");
    }
    return date;
  }

  // The day of 1 Farvardin of the year, from the mean year's estimate.
  int64_t NewYearsDay(int32_t year) const {
    int64_t days = kFirstDay + std::llround((year - 1) * kMeanYearDays);
    for (int step = 0; step < 8; ++step) {
      const std::array<int32_t, 3> date = DateOf(days);
      const int64_t off = static_cast<int64_t>(year - date[0]) * 365 - DayOfYear(date[1], date[2]);
      if (off == 0) break;
      days += off;
    }
    return days;
  }
};

PersianCalendar::PersianCalendar() : backend_(std::make_unique<Backend>()) {}
PersianCalendar::~PersianCalendar() = default;
PersianCalendar::PersianCalendar(PersianCalendar&&) noexcept = default;
PersianCalendar& PersianCalendar::operator=(PersianCalendar&&) noexcept = default;

PersianDateTimeFields PersianCalendar::FieldsOf(DateTime dateTime) {
  const int64_t milliseconds = dateTime.UnixMilliseconds();
  const int64_t days = FloorDiv(milliseconds, kDayMilliseconds);
  const int64_t time = milliseconds - days * kDayMilliseconds;
  const std::array<int32_t, 3> date = backend_->DateOf(days);
  CheckYear(date[0]);
  PersianDateTimeFields fields;
  fields.year = date[0];
  fields.month = date[1];
  fields.day = date[2];
  fields.hour = static_cast<int32_t>(time / 3'600'000);
  fields.minute = static_cast<int32_t>(time / 60'000 % 60);
  fields.second = static_cast<int32_t>(time / 1000 % 60);
  fields.millisecond = static_cast<int32_t>(time % 1000);
  return fields;
}

DateTime PersianCalendar::DateTimeOf(const PersianDateTimeFields& fields) {
  CheckYear(fields.year);
  if (fields.month < 1 || fields.month > 12) {
    throw CalendarError("Solar Hijri month " + std::to_string(fields.month) + " does not exist");
  }
  const bool time_ok = fields.hour >= 0 && fields.hour < 24 && fields.minute >= 0 &&
                       fields.minute < 60 && fields.second >= 0 && fields.second < 60 &&
                       fields.millisecond >= 0 && fields.millisecond < 1000;
  if (!time_ok || fields.day < 1 || fields.day > 31) {
    throw CalendarError("not a Solar Hijri date-time");
  }
  const int64_t days = backend_->NewYearsDay(fields.year) + DayOfYear(fields.month, fields.day);
  // Esfand 30 in a common year lands on 1 Farvardin: the day does not exist.
  const std::array<int32_t, 3> date = backend_->DateOf(days);
  if (date[0] != fields.year || date[1] != fields.month || date[2] != fields.day) {
    throw CalendarError("not a Solar Hijri date-time");
  }
  const int64_t time =
      ((fields.hour * 60LL + fields.minute) * 60 + fields.second) * 1000 + fields.millisecond;
  return DateTime::FromUnixMilliseconds(days * kDayMilliseconds + time);
}

}  // namespace sky
