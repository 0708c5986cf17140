#pragma once
// A Gregorian date-time without a time zone, to the millisecond. It is counted from
// 1970-01-01 00:00 as if that were UTC, so calendar arithmetic on it never meets
// daylight-saving gaps or the machine's zone.

#include <chrono>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace sky {

class DateTime {
 public:
  static constexpr DateTime FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(milliseconds);
  }

  // Throws std::invalid_argument for a date the Gregorian calendar does not have or a
  // time outside 00:00:00.000 to 23:59:59.999.
  static DateTime FromGregorian(int year, int month, int day, int hour = 0, int minute = 0,
                                int second = 0, int millisecond = 0) {
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    const bool timeOk = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
                        second < 60 && millisecond >= 0 && millisecond < 1000;
    if (month < 1 || day < 1 || !date.ok() || !timeOk) {
      throw std::invalid_argument("not a Gregorian date-time");
    }
    const auto midnight = std::chrono::sys_days(date).time_since_epoch();
    const auto time = std::chrono::hours(hour) + std::chrono::minutes(minute) +
                      std::chrono::seconds(second) + std::chrono::milliseconds(millisecond);
    return DateTime(std::chrono::duration_cast<std::chrono::milliseconds>(midnight + time).count());
  }

  constexpr int64_t UnixMilliseconds() const { return milliseconds_; }

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  constexpr explicit DateTime(int64_t milliseconds) : milliseconds_(milliseconds) {}

  int64_t milliseconds_;
};

}  // namespace sky
