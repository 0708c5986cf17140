#include "record_server/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace sky {
namespace {

constexpr uint64_t kListenerId = 0;
constexpr uint64_t kWakeId = 1;
constexpr size_t kReadChunkBytes = 16 * 1024;
// The loop wakes at least this often to close connections past their deadline.
constexpr int kSweepMilliseconds = 50;
constexpr std::chrono::seconds kLingerTime{1};

[[noreturn]] void Throw(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
              sizeof text);
  }
  return text;
}

SSL_CTX* NewTlsContext(const HttpServerOptions& options) {
  if (options.certificateFile.has_value() != options.keyFile.has_value()) {
    throw std::invalid_argument("HTTPS needs both a certificate and a key");
  }
  if (!options.certificateFile) return nullptr;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr) throw std::runtime_error("cannot create a TLS context");
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(context, options.certificateFile->c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, options.keyFile->c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(context) != 1) {
    SSL_CTX_free(context);
    ERR_clear_error();
    throw std::runtime_error("cannot load the certificate or the key");
  }
  return context;
}

// Waits for the socket to be readable or writable as TLS asks; false when the connection
// failed.
bool WaitForTls(SSL* ssl, int result, uint32_t& events) {
  switch (SSL_get_error(ssl, result)) {
    case SSL_ERROR_WANT_READ:
      events = EPOLLIN;
      return true;
    case SSL_ERROR_WANT_WRITE:
      events = EPOLLOUT;
      return true;
    default:
      ERR_clear_error();
      return false;
  }
}

// Behind a reverse proxy on this machine every peer is the proxy; the client is the last
// address the proxy appended to X-Forwarded-For. Only a loopback peer is believed.
std::string ClientAddress(const std::string& peer, const ServerRequest& request, bool trustProxy) {
  if (!trustProxy || (peer != "127.0.0.1" && peer != "::1")) return peer;
  const auto forwarded = request.Header("x-forwarded-for");
  if (!forwarded) return peer;
  const size_t comma = forwarded->rfind(',');
  const std::string last = forwarded->substr(comma == std::string::npos ? 0 : comma + 1);
  const size_t begin = last.find_first_not_of(' ');
  const size_t end = last.find_last_not_of(' ');
  return begin == std::string::npos ? peer : last.substr(begin, end - begin + 1);
}

// Connections beyond the process's descriptor limit would make accept fail while the
// listener stays readable; some descriptors are kept for the database and files.
size_t DescriptorsForConnections() {
  constexpr rlim_t kReserved = 64;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return limit.rlim_cur > kReserved ? static_cast<size_t>(limit.rlim_cur - kReserved) : 1;
}

}  // namespace

struct HttpServer::Connection {
  enum class Phase { kHandshake, kReading, kProcessing, kWriting, kLingering };

  Connection(uint64_t id_, int fd_, std::string peer_, const RequestLimits& limits)
      : id(id_), fd(fd_), peer(std::move(peer_)), parser(limits) {}
  ~Connection() {
    if (ssl != nullptr) SSL_free(ssl);
    close(fd);
  }

  uint64_t id;
  int fd;
  std::string peer;
  SSL* ssl = nullptr;
  Phase phase = Phase::kReading;
  RequestParser parser;
  // Waiting for the first byte of a request after an answer.
  bool idle = false;
  std::string out;
  size_t written = 0;
  bool keepAlive = true;
  // What epoll watches for; 0: not in epoll at all (while the handler runs, so that a
  // reset connection cannot wake the loop again and again).
  uint32_t events = 0;
  Clock::time_point deadline;
};

HttpServer::HttpServer(const HttpServerOptions& options, RequestHandler handler,
                       RefusalHandler refusal)
    : options_(options),
      maxConnections_(std::min(options.maxConnections, DescriptorsForConnections())),
      handler_(std::move(handler)),
      refusal_(std::move(refusal)) {
  // A client that goes away mid-answer must cost an error code, not the process.
  std::signal(SIGPIPE, SIG_IGN);
  tls_ = NewTlsContext(options);
  try {
    Bind(options);
  } catch (...) {
    if (listener_ >= 0) close(listener_);
    if (epoll_ >= 0) close(epoll_);
    if (wake_ >= 0) close(wake_);
    SSL_CTX_free(tls_);
    throw;
  }
  for (int i = 0; i < options.workerThreads; ++i) workers_.emplace_back([this] { Work(); });
  loop_ = std::thread([this] { Loop(); });
}

HttpServer::~HttpServer() {
  Stop();
  close(epoll_);
  close(wake_);
  SSL_CTX_free(tls_);
}

void HttpServer::Bind(const HttpServerOptions& options) {
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(options.port);
  if (getaddrinfo(options.host.c_str(), port.c_str(), &hints, &found) != 0) {
    throw std::invalid_argument("not a numeric address: " + options.host);
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, &freeaddrinfo);
  const std::string where = options.host + ":" + port;
  listener_ = socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener_, address->ai_addr, address->ai_addrlen) != 0 ||
      listen(listener_, SOMAXCONN) != 0) {
    Throw("cannot listen on " + where);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) Throw("cannot create the event loop");
  epoll_event listen{EPOLLIN, {.u64 = kListenerId}};
  epoll_event wake{EPOLLIN, {.u64 = kWakeId}};
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &listen) != 0 ||
      epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake) != 0) {
    Throw("cannot create the event loop");
  }
}

void HttpServer::Stop() {
  if (!loop_.joinable()) return;
  stopRequested_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const auto ignored = write(wake_, &one, sizeof one);
  loop_.join();
  {
    const std::lock_guard lock(mutex_);
    workersStop_ = true;
  }
  workReady_.notify_all();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

void HttpServer::Loop() {
  std::array<epoll_event, 256> events;
  while (!draining_ || !connections_.empty()) {
    const int count =
        epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), kSweepMilliseconds);
    for (int i = 0; i < count; ++i) {
      const uint64_t id = events[static_cast<size_t>(i)].data.u64;
      if (id == kListenerId) {
        Accept();
      } else if (id == kWakeId) {
        uint64_t ignored = 0;
        [[maybe_unused]] const auto read = ::read(wake_, &ignored, sizeof ignored);
        TakeCompletions();
      } else if (const auto found = connections_.find(id); found != connections_.end()) {
        OnEvent(*found->second);
      }
    }
    if (stopRequested_ && !draining_) BeginStopping();
    ExpireDeadlines();
  }
}

void HttpServer::BeginStopping() {
  draining_ = true;
  epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
  close(listener_);
  listener_ = -1;
  std::vector<Connection*> idle;
  for (auto& [id, connection] : connections_) {
    if (connection->phase == Connection::Phase::kHandshake ||
        (connection->phase == Connection::Phase::kReading && !connection->parser.HasStarted())) {
      idle.push_back(connection.get());
    }
  }
  for (Connection* connection : idle) Close(*connection);
}

void HttpServer::Accept() {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= maxConnections_) {
      close(fd);
      continue;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const uint64_t id = nextId_++;
    auto connection = std::make_unique<Connection>(id, fd, AddressText(peer), options_.limits);
    connection->deadline = Clock::now() + options_.requestTimeout;
    Connection& added = *connections_.emplace(id, std::move(connection)).first->second;
    if (tls_ != nullptr) {
      added.ssl = SSL_new(tls_);
      SSL_set_fd(added.ssl, fd);
      added.phase = Connection::Phase::kHandshake;
      Handshake(added);
    } else {
      Watch(added, EPOLLIN);
    }
  }
}

void HttpServer::OnEvent(Connection& connection) {
  switch (connection.phase) {
    case Connection::Phase::kHandshake:
      Handshake(connection);
      break;
    case Connection::Phase::kReading:
      Read(connection);
      break;
    case Connection::Phase::kWriting:
      Write(connection);
      break;
    case Connection::Phase::kLingering:
      Discard(connection);
      break;
    case Connection::Phase::kProcessing:
      break;
  }
}

void HttpServer::Handshake(Connection& connection) {
  const int result = SSL_accept(connection.ssl);
  if (result == 1) {
    connection.phase = Connection::Phase::kReading;
    Read(connection);
    return;
  }
  uint32_t events = 0;
  if (!WaitForTls(connection.ssl, result, events)) return Close(connection);
  Watch(connection, events);
}

void HttpServer::Read(Connection& connection) {
  std::array<char, kReadChunkBytes> buffer;
  // Reading stops at a complete request: pipelined bytes wait in the socket, not here.
  while (connection.parser.state() == RequestParser::State::kNeedMore) {
    ssize_t got = 0;
    if (connection.ssl != nullptr) {
      const int result = SSL_read(connection.ssl, buffer.data(), static_cast<int>(buffer.size()));
      uint32_t events = 0;
      if (result <= 0) {
        if (!WaitForTls(connection.ssl, result, events)) return Close(connection);
        return Watch(connection, events);
      }
      got = result;
    } else {
      got = recv(connection.fd, buffer.data(), buffer.size(), 0);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Watch(connection, EPOLLIN);
      if (got <= 0) return Close(connection);
    }
    if (connection.idle) {
      connection.idle = false;
      connection.deadline = Clock::now() + options_.requestTimeout;
    }
    connection.parser.Feed(std::string_view(buffer.data(), static_cast<size_t>(got)));
  }
  AfterRead(connection);
}

void HttpServer::AfterRead(Connection& connection) {
  switch (connection.parser.state()) {
    case RequestParser::State::kComplete:
      return Dispatch(connection);
    case RequestParser::State::kFailed:
      return Refuse(connection, connection.parser.failureStatus(),
                    connection.parser.failureMessage());
    case RequestParser::State::kNeedMore:
      return Watch(connection, EPOLLIN);
  }
}

void HttpServer::Dispatch(Connection& connection) {
  ServerRequest request = connection.parser.TakeRequest();
  request.clientAddress = ClientAddress(connection.peer, request, options_.trustProxy);
  connection.keepAlive = request.keepAlive && !draining_;
  connection.phase = Connection::Phase::kProcessing;
  Watch(connection, 0);
  {
    const std::lock_guard lock(mutex_);
    work_.emplace_back(connection.id, std::move(request));
  }
  workReady_.notify_one();
}

void HttpServer::Refuse(Connection& connection, int status, const std::string& message) {
  ServerRequest partial;
  partial.clientAddress = connection.peer;
  StartWriting(connection, SerializeResponse(refusal_(partial, status, message), false), false);
}

void HttpServer::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    workReady_.wait(lock, [this] { return workersStop_ || !work_.empty(); });
    if (work_.empty()) return;
    auto [id, request] = std::move(work_.front());
    work_.pop_front();
    lock.unlock();
    const bool keepAlive = request.keepAlive;
    std::string wire = SerializeResponse(Answer(request), keepAlive);
    lock.lock();
    completions_.push_back({id, std::move(wire), keepAlive});
    lock.unlock();
    const uint64_t one = 1;
    [[maybe_unused]] const auto ignored = write(wake_, &one, sizeof one);
  }
}

ServerResponse HttpServer::Answer(const ServerRequest& request) const {
  try {
    return handler_(request);
  } catch (const std::exception& error) {
    return refusal_(request, 500, error.what());
  }
}

void HttpServer::TakeCompletions() {
  std::vector<Completion> done;
  {
    const std::lock_guard lock(mutex_);
    done.swap(completions_);
  }
  for (Completion& completion : done) {
    const auto found = connections_.find(completion.connection);
    if (found == connections_.end()) continue;
    Connection& connection = *found->second;
    StartWriting(connection, std::move(completion.wire),
                 completion.keepAlive && connection.keepAlive);
  }
}

void HttpServer::StartWriting(Connection& connection, std::string wire, bool keepAlive) {
  connection.phase = Connection::Phase::kWriting;
  connection.out = std::move(wire);
  connection.written = 0;
  connection.keepAlive = keepAlive;
  connection.deadline = Clock::now() + options_.requestTimeout;
  Write(connection);
}

void HttpServer::Write(Connection& connection) {
  while (connection.written < connection.out.size()) {
    const char* data = connection.out.data() + connection.written;
    const size_t size = connection.out.size() - connection.written;
    if (connection.ssl != nullptr) {
      const int result = SSL_write(connection.ssl, data, static_cast<int>(size));
      uint32_t events = 0;
      if (result <= 0) {
        if (!WaitForTls(connection.ssl, result, events)) return Close(connection);
        return Watch(connection, events);
      }
      connection.written += static_cast<size_t>(result);
    } else {
      const ssize_t sent = send(connection.fd, data, size, MSG_NOSIGNAL);
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return Watch(connection, EPOLLOUT);
      }
      if (sent <= 0) return Close(connection);
      connection.written += static_cast<size_t>(sent);
    }
  }
  AfterWrite(connection);
}

void HttpServer::AfterWrite(Connection& connection) {
  if (!connection.keepAlive || draining_) return Linger(connection);
  connection.out.clear();
  connection.phase = Connection::Phase::kReading;
  connection.idle = !connection.parser.HasStarted();
  connection.deadline =
      Clock::now() + (connection.idle ? options_.idleTimeout : options_.requestTimeout);
  if (connection.parser.state() == RequestParser::State::kNeedMore) {
    Read(connection);
  } else {
    AfterRead(connection);
  }
}

// Closing a socket with unread input resets the connection, and the reset can destroy the
// answer before the client reads it (a 413 to a client still sending its body). So the
// server ends its side, then reads and drops what still comes, for a second at most.
void HttpServer::Linger(Connection& connection) {
  if (connection.ssl != nullptr) SSL_shutdown(connection.ssl);
  shutdown(connection.fd, SHUT_WR);
  connection.phase = Connection::Phase::kLingering;
  connection.deadline =
      Clock::now() + std::min<Clock::duration>(kLingerTime, options_.requestTimeout);
  Discard(connection);
}

void HttpServer::Discard(Connection& connection) {
  std::array<char, kReadChunkBytes> buffer;
  for (;;) {
    const ssize_t got = recv(connection.fd, buffer.data(), buffer.size(), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Watch(connection, EPOLLIN);
    if (got <= 0) return Close(connection);
  }
}

void HttpServer::Watch(Connection& connection, uint32_t events) {
  if (connection.events == events) return;
  const int operation = events == 0              ? EPOLL_CTL_DEL
                        : connection.events == 0 ? EPOLL_CTL_ADD
                                                 : EPOLL_CTL_MOD;
  connection.events = events;
  epoll_event event{events, {.u64 = connection.id}};
  epoll_ctl(epoll_, operation, connection.fd, &event);
}

void HttpServer::Close(Connection& connection) {
  Watch(connection, 0);
  connections_.erase(connection.id);
}

void HttpServer::ExpireDeadlines() {
  const Clock::time_point now = Clock::now();
  if (now - lastSweep_ < std::chrono::milliseconds(kSweepMilliseconds)) return;
  lastSweep_ = now;
  std::vector<Connection*> late;
  for (auto& [id, connection] : connections_) {
    // The handler's time is ours, not the client's.
    if (connection->phase != Connection::Phase::kProcessing && connection->deadline <= now) {
      late.push_back(connection.get());
    }
  }
  for (Connection* connection : late) Close(*connection);
}

}  // namespace sky
