#pragma once
// A bare TCP connection to 127.0.0.1, for clients that misbehave on purpose: sending part
// of a request, or nothing, and waiting.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sky::test {

class RawConnection {
 public:
  explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(socket_);
      throw std::runtime_error("cannot connect");
    }
  }
  ~RawConnection() { close(socket_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed its side.
  bool Send(std::string_view bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  // Everything the server sends until it closes the connection or `wait` passes; `closed`
  // says which.
  std::string ReadUntilClosed(std::chrono::milliseconds wait, bool& closed) {
    std::string received;
    closed = false;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!closed && std::chrono::steady_clock::now() < end) {
      pollfd readable{socket_, POLLIN, 0};
      if (poll(&readable, 1, 20) != 1) continue;
      char buffer[4096];
      const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        closed = true;
      } else {
        received.append(buffer, static_cast<size_t>(got));
      }
    }
    return received;
  }

 private:
  int socket_;
};

}  // namespace sky::test
