#pragma once
// The Solar Hijri (Persian) calendar, computed in UTC so that a date-time without a time
// zone maps to the same fields on every machine. Supported: years 1 to 9999 of the
// calendar's one era. The engine declares it; a backend defines it (platform/icu/ with ICU),
// and the program links one.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/date_time.h"

namespace sky {

// A date or field value the calendar does not accept.
class CalendarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Month 1 to 12, day of the month from 1, hour 0 to 23, minute and second 0 to 59.
struct PersianDateTimeFields {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
};

// Not thread-safe: each thread keeps its own.
class PersianCalendar {
 public:
  static constexpr int32_t kMinYear = 1;
  static constexpr int32_t kMaxYear = 9999;

  PersianCalendar();
  ~PersianCalendar();
  PersianCalendar(PersianCalendar&&) noexcept;
  PersianCalendar& operator=(PersianCalendar&&) noexcept;

  // Throws CalendarError when the date-time lies outside the supported years.
  PersianDateTimeFields FieldsOf(DateTime dateTime);

  // Throws CalendarError for a field out of its range, a day the month does not have, or a
  // year outside the supported ones; nothing is rounded into the next month or day.
  DateTime DateTimeOf(const PersianDateTimeFields& fields);

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace sky
