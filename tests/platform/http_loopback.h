/*
 * One thread accepts connections and hands each to a thread of its own, which reads the request,
 * asks the test's route function for a Reply and sends it. A pipe and a condition variable bring
 * these threads to an end when the server is destroyed. BindLoopback finds a free port for the
 * server and for the port that refuses, and tests learn it through Url. StepUntil runs on the
 * test's own thread and keeps frames going meanwhile.
 */
#pragma once
// A small web server on 127.0.0.1 inside the test process (one thread per
// connection, one request per connection), and the wait a test uses for
// answers coming back from the HTTP worker thread.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace loopback {

struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool stall = false;  // never answer (until the server goes away)
};

// Returns an open socket that the caller has to close. The port in the zeroed address is 0, which
// asks the system for any free port, and getsockname then tells which one was given.
inline int BindLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

class Server {
 public:
  using Routes = std::function<Reply(const std::string& path)>;

  // The socket and the pipe have to be ready before the thread starts, because AcceptLoop polls
  // both at once. The route function is called on connection threads, possibly by several at the
  // same time.
  explicit Server(Routes routes) : routes_(std::move(routes)) {
    listenFd_ = BindLoopback(port_);
    ::listen(listenFd_, 16);
    ::pipe(wake_);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  // The order matters. The flag is set under the mutex so that a stalled connection cannot miss
  // the notification, and the byte in the pipe wakes the poll. The acceptor is joined first
  // because it adds to `connections_`; once it has ended the list can be walked. The descriptors
  // are closed when no thread uses them any more.
  ~Server() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    ::write(wake_[1], "x", 1);
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int hits() const { return hits_; }

 private:
  void AcceptLoop() {
    for (;;) {
      pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      ::poll(fds, 2, -1);
      // The pipe is looked at before the socket, so shutting down takes precedence over a
      // connection that is still waiting.
      if (fds[1].revents) return;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[1024];
    // Reads up to the blank line that ends the headers. Five seconds of silence or a closed
    // connection also end the loop, and whatever has arrived by then is used.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    ++hits_;
    // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so the path is the 3 characters from
    // position 4. Without two spaces the path falls back to "/".
    size_t a = request.find(' '), b = request.find(' ', a + 1);
    std::string path = (a != std::string::npos && b != std::string::npos) ? request.substr(a + 1, b - a - 1) : "/";
    Reply reply = routes_(path);
    if (reply.stall) {
      std::unique_lock lock(mutex_);
      // The condition is tested before waiting, so a server that is already stopping does not hold
      // the thread. After this the connection is closed without a byte being sent.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
    } else {
      std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
      for (auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
      out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
      for (size_t sent = 0; sent < out.size();) {
        // A call may send only part of the text, so the loop goes on from where it ended.
        // MSG_NOSIGNAL turns a client that hung up into an error result; otherwise SIGPIPE could
        // end the test process.
        ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
    }
    ::close(fd);
  }

  Routes routes_;
  int listenFd_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

// A port that refuses connections: bound, never listening.
class RefusingPort {
 public:
  // The socket stays open for the life of the object, which keeps the port from being given to
  // someone else.
  RefusingPort() { fd_ = BindLoopback(port_); }
  ~RefusingPort() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Steps frames until `done` holds; the answers come from another thread, so
// the bound is wall time, not a frame count.
inline bool StepUntil(testing_support::TestWorld& tw, const std::function<bool()>& done, double seconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so one that already holds returns true without
  // running a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    tw.Step();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace loopback
