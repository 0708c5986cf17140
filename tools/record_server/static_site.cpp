/*
 * Answers GET and HEAD requests from a folder on disk. Serve runs the stages in order: Resolve
 * turns the URL path into a real file inside the root, Load returns its bytes, ETag and optional
 * gzip form, and Serve picks the headers and the body. A nullopt or null from either earlier stage
 * makes Serve return nullopt. Loaded files are kept in a map shared between calls and guarded by a
 * mutex; the root is fixed at construction.
 */
#include "record_server/static_site.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace sky {
namespace {

namespace fs = std::filesystem;

struct Type {
  std::string_view extension;
  std::string_view mime;
  bool compressible;
};
constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".wasm", "application/wasm", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".ttf", "font/ttf", true},
    {".data", "application/octet-stream", true},
    {".png", "image/png", false},
    {".ico", "image/x-icon", true},
    {".woff2", "font/woff2", false},
};

// The match is case-sensitive and sees only the last extension, so "a.HTML" and "app.js.map" both
// give nullptr. The pointer refers to the static table and stays valid.
const Type* TypeOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  for (const Type& type : kTypes) {
    if (type.extension == extension) return &type;
  }
  return nullptr;
}

// %XX decoded; nullopt for a bad escape or a NUL, which no file name holds.
std::optional<std::string> PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const std::string hex = text.substr(i + 1, 2);
      if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
      }
      // Values above 7F become single raw bytes, so a UTF-8 name escaped byte by byte comes out
      // whole. "%2F" becomes an ordinary slash.
      c = static_cast<char>(std::stoi(hex, nullptr, 16));
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    decoded += c;
  }
  return decoded;
}

// An empty result means failure, and can't be mistaken for success, since even empty input
// compresses to a gzip header and trailer.
std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return {};
  }
  // Sized for the worst case, so one deflate call with Z_FINISH can complete; the resize below
  // trims the excess.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

bool AcceptsGzip(const ServerRequest& request) {
  const auto accepted = request.Header("accept-encoding");
  return accepted && accepted->find("gzip") != std::string::npos &&
         accepted->find("gzip;q=0") == std::string::npos;
}

}  // namespace

std::string MimeTypeOf(const fs::path& file) {
  const Type* type = TypeOf(file);
  return type ? std::string(type->mime) : "application/octet-stream";
}

StaticSite::StaticSite(const fs::path& root) {
  std::error_code error;
  // Resolve compares canonical file paths with this one, so the root must have its own symlinks
  // resolved too.
  root_ = fs::canonical(root, error);
  if (error || !fs::is_directory(root_)) {
    throw std::invalid_argument("not a folder: " + root.string());
  }
}

std::optional<fs::path> StaticSite::Resolve(const std::string& urlPath) const {
  // Decoding comes before the ".." check, so "/%2e%2e/x" is refused just like "/../x".
  const auto decoded = PercentDecoded(urlPath);
  if (!decoded || !decoded->starts_with('/')) return std::nullopt;
  // Dropping the leading slash matters: appending an absolute path to root_ would replace it.
  fs::path relative = fs::path(*decoded).relative_path();
  for (const fs::path& part : relative) {
    if (part == "..") return std::nullopt;
  }
  // "/" becomes "index.html" and "/docs/" becomes "docs/index.html", while "/docs" without the
  // slash names a folder and is refused below.
  if (decoded->ends_with('/')) relative /= "index.html";
  // Symlinks inside the folder may point anywhere: the real path must still be inside.
  std::error_code error;
  const fs::path real = fs::canonical(root_ / relative, error);
  if (error || !fs::is_regular_file(real, error)) return std::nullopt;
  // Compares whole path components, not characters: with root /srv/site, the path /srv/site-old/a
  // differs at the last root component and is refused.
  const auto [rootEnd, unused] =
      std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (rootEnd != root_.end()) return std::nullopt;
  return real;
}

std::shared_ptr<const StaticSite::File> StaticSite::Load(const fs::path& path) const {
  std::error_code error;
  // Taken before the bytes are read: if the file changes in between, the entry carries the older
  // time and the next call reads it again.
  const auto modified = fs::last_write_time(path, error);
  if (error) return nullptr;
  {
    // Held for the lookup only, so slow reading and compressing don't block other requests. Two
    // threads may load the same file at once; the later store wins, and the shared pointers keep
    // the replaced copy alive for its users.
    const std::lock_guard lock(mutex_);
    const auto cached = files_.find(path);
    if (cached != files_.end() && cached->second->modified == modified) return cached->second;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in) return nullptr;
  auto file = std::make_shared<File>();
  file->modified = modified;
  file->bytes = content.str();
  std::ostringstream etag;
  // Weak: the gzip and the plain form are the same file.
  etag << "W/\"" << std::hex << file->bytes.size() << '-' << modified.time_since_epoch().count()
       << '"';
  file->etag = etag.str();
  const Type* type = TypeOf(path);
  if (type && type->compressible) {
    std::string gzipped = Gzip(file->bytes);
    // Very small files can grow under gzip; those keep only the plain form.
    if (!gzipped.empty() && gzipped.size() < file->bytes.size()) file->gzipped = std::move(gzipped);
  }
  const std::lock_guard lock(mutex_);
  files_[path] = file;
  return file;
}

std::optional<ServerResponse> StaticSite::Serve(const ServerRequest& request) const {
  const auto path = Resolve(request.path);
  if (!path) return std::nullopt;
  const auto file = Load(*path);
  if (!file) return std::nullopt;
  ServerResponse response;
  response.omitBody = request.method == "HEAD";
  // The names carry no content hash, so browsers revalidate; an unchanged file costs a 304.
  response.headers["Cache-Control"] = "no-cache";
  response.headers["ETag"] = file->etag;
  response.headers["X-Content-Type-Options"] = "nosniff";
  // Set on plain and 304 answers as well, since a cache must know that the choice depends on the
  // request.
  if (!file->gzipped.empty()) response.headers["Vary"] = "Accept-Encoding";
  if (request.Header("if-none-match") == file->etag) {
    response.status = 304;
    return response;
  }
  response.headers["Content-Type"] = MimeTypeOf(*path);
  if (!file->gzipped.empty() && AcceptsGzip(request)) {
    response.headers["Content-Encoding"] = "gzip";
    response.body = file->gzipped;
  } else {
    response.body = file->bytes;
  }
  return response;
}

}  // namespace sky
