#pragma once
// A folder served as a static web site beside the API, so that a page and the records it
// posts share one origin. Nothing outside the folder is ever served, whatever the path or
// the symlinks inside say. Files are read once and kept with their gzip form; a file that
// changes on disk is read again.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "record_server/http_message.h"

namespace sky {

class StaticSite {
 public:
  // Throws std::invalid_argument when `root` is not a folder.
  explicit StaticSite(const std::filesystem::path& root);

  // The answer to a GET or HEAD of `request.path`; nullopt when the site has no such file.
  std::optional<ServerResponse> Serve(const ServerRequest& request) const;

 private:
  struct File {
    std::filesystem::file_time_type modified;
    std::string etag;
    std::string bytes;
    // Empty when gzip would not make it smaller or the type is compressed already.
    std::string gzipped;
  };

  std::optional<std::filesystem::path> Resolve(const std::string& urlPath) const;
  std::shared_ptr<const File> Load(const std::filesystem::path& path) const;

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, std::shared_ptr<const File>> files_;
};

// The Content-Type for a file name.
std::string MimeTypeOf(const std::filesystem::path& file);

}  // namespace sky
