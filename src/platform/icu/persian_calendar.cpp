/*
 * Converts between DateTime and Solar Hijri fields through one ICU calendar object held in
 * Backend. ICU reports failure in a status code, which ThrowIfFailed turns into a CalendarError.
 * Both directions refuse years outside kMinYear to kMaxYear, and both overwrite the state of the
 * same ICU calendar, so one PersianCalendar must not be used from two threads at once.
 */
#include "platform/persian_calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <string>

namespace sky {
namespace {

void ThrowIfFailed(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw CalendarError(std::string(what) + " (" + u_errorName(status) + ")");
}

void CheckYear(int32_t year) {
  if (year < PersianCalendar::kMinYear || year > PersianCalendar::kMaxYear) {
    throw CalendarError("Solar Hijri year " + std::to_string(year) + " is not supported");
  }
}

}  // namespace

struct PersianCalendar::Backend {
  std::unique_ptr<icu::Calendar> calendar;
};

PersianCalendar::PersianCalendar() : backend_(std::make_unique<Backend>()) {
  UErrorCode status = U_ZERO_ERROR;
  // GMT matches DateTime, which counts as if in UTC, so no zone offset shifts the fields.
  backend_->calendar.reset(icu::Calendar::createInstance(*icu::TimeZone::getGMT(),
                                                         icu::Locale("@calendar=persian"), status));
  ThrowIfFailed(status, "cannot create the Solar Hijri calendar");
  // ICU is lenient by default and would roll 1400/13/1 over into the next year.
  backend_->calendar->setLenient(false);
}

// Defined here because destroying or moving the backend needs the complete Backend type.
PersianCalendar::~PersianCalendar() = default;
PersianCalendar::PersianCalendar(PersianCalendar&&) noexcept = default;
PersianCalendar& PersianCalendar::operator=(PersianCalendar&&) noexcept = default;

PersianDateTimeFields PersianCalendar::FieldsOf(DateTime dateTime) {
  icu::Calendar& calendar = *backend_->calendar;
  UErrorCode status = U_ZERO_ERROR;
  calendar.setTime(static_cast<UDate>(dateTime.UnixMilliseconds()), status);
  ThrowIfFailed(status, "date-time outside the Solar Hijri calendar");
  PersianDateTimeFields fields;
  // ICU calls do nothing once the status holds a failure, so one check after the last get covers
  // them all.
  fields.year = calendar.get(UCAL_YEAR, status);
  // ICU's first month is 0, ours is 1.
  fields.month = calendar.get(UCAL_MONTH, status) + 1;
  fields.day = calendar.get(UCAL_DATE, status);
  fields.hour = calendar.get(UCAL_HOUR_OF_DAY, status);
  fields.minute = calendar.get(UCAL_MINUTE, status);
  fields.second = calendar.get(UCAL_SECOND, status);
  fields.millisecond = calendar.get(UCAL_MILLISECOND, status);
  ThrowIfFailed(status, "date-time outside the Solar Hijri calendar");
  CheckYear(fields.year);
  return fields;
}

DateTime PersianCalendar::DateTimeOf(const PersianDateTimeFields& fields) {
  CheckYear(fields.year);
  // Checked here because ICU counts months from 0 and the shift must not overflow.
  if (fields.month < 1 || fields.month > 12) {
    throw CalendarError("Solar Hijri month " + std::to_string(fields.month) + " does not exist");
  }
  icu::Calendar& calendar = *backend_->calendar;
  // Drops the fields and time left by the previous conversion, which could otherwise mix with the
  // new ones.
  calendar.clear();
  calendar.set(fields.year, fields.month - 1, fields.day, fields.hour, fields.minute,
               fields.second);
  calendar.set(UCAL_MILLISECOND, fields.millisecond);
  UErrorCode status = U_ZERO_ERROR;
  // The fields are only validated here, not in set(): day 31 of month 7, which has 30 days, fails
  // at this call.
  const UDate time = calendar.getTime(status);
  ThrowIfFailed(status, "not a Solar Hijri date-time");
  // UDate is a double counting milliseconds.
  return DateTime::FromUnixMilliseconds(static_cast<int64_t>(std::llround(time)));
}

}  // namespace sky
