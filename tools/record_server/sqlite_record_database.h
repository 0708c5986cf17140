#pragma once
// The embedded backend: one SQLite file, one writer at a time; enough for one machine.

#include <memory>
#include <string>

#include "record_server/record_database.h"

namespace sky {

std::unique_ptr<RecordDatabase> OpenSqliteRecordDatabase(const std::string& path);

}  // namespace sky
