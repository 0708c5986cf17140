#pragma once
// The server backend: a PostgreSQL server, reached through a pool of connections, so that
// the records can outgrow one machine's file and be replicated by the database itself.

#include <memory>
#include <string>

#include "record_server/record_database.h"

namespace sky {

// `uri` is a libpq connection URI ("postgresql://user@host:port/db?..."). Opens
// `connections` connections at once and creates or upgrades the schema.
std::unique_ptr<RecordDatabase> OpenPostgresRecordDatabase(const std::string& uri, int connections);

}  // namespace sky
