// Any Solar Hijri date text: a date-time, no value, or a CalendarError; and a date-time read
// back is written again without failing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "online/request_model.h"
#include "platform/persian_calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (const auto date = sky::RequestModel::ToGregorian(text)) {
      sky::RequestModel::ToJalali(date);
      sky::RequestModel::ToJalaliDay(date);
    }
  } catch (const sky::CalendarError&) {
  }
  return 0;
}
