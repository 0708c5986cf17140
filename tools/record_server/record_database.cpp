/*
 * Picks the backend by the location's prefix alone, case included, so a mistyped scheme is taken
 * for a SQLite file name; `connections` matters only to PostgreSQL.
 */
#include "record_server/record_database.h"

#include "record_server/postgres_record_database.h"
#include "record_server/sqlite_record_database.h"

namespace sky {

std::unique_ptr<RecordDatabase> OpenRecordDatabase(const std::string& location, int connections) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    return OpenPostgresRecordDatabase(location, connections);
  }
  return OpenSqliteRecordDatabase(location);
}

}  // namespace sky
