#pragma once
// The record server's storage backends, for tests that run against each: a SQLite file in
// a temporary folder, and a new database on the process's own PostgreSQL server.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "helpers/temporary_postgres.h"

namespace sky::test {

enum class RecordBackend { kSqlite, kPostgres };

inline std::string BackendName(const ::testing::TestParamInfo<RecordBackend>& info) {
  return info.param == RecordBackend::kSqlite ? "Sqlite" : "Postgres";
}

// Why `backend` cannot run here, for GTEST_SKIP; nullopt when it can.
inline std::optional<std::string> BackendUnavailable(RecordBackend backend) {
  std::string reason;
  if (backend == RecordBackend::kPostgres && TemporaryPostgres::Shared(reason) == nullptr) {
    return reason;
  }
  return std::nullopt;
}

// A new, empty database of an available `backend`.
inline std::string NewRecordDatabase(RecordBackend backend, const std::filesystem::path& folder) {
  if (backend == RecordBackend::kSqlite) return (folder / "records.db").string();
  std::string reason;
  return TemporaryPostgres::Shared(reason)->NewDatabase();
}

}  // namespace sky::test
