#pragma once
// Owning handles for SQLite connections and prepared statements, so that every path out of
// a function closes what it opened.

#include <sqlite3.h>

#include <memory>

namespace sky {

struct SqliteCloser {
  // close_v2 defers the close until any statement still alive is finalized.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

}  // namespace sky
