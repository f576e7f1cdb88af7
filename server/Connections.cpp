#include "server/Connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace qserver {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits are sliced so that a change of pressure or a stop is noticed soon.
constexpr milliseconds kSlice{50};

void addressOf(socket_t sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    const int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                        : ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    // On failure the caller's ip and port stay as they were. An address family other than the two
    // below gives an empty ip and leaves the port alone.
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// One connection's socket, read through a buffer, with deadlines that follow the phase of the
// request and the pressure on the workers.
class GuardedStream : public httplib::Stream {
  public:
    enum class Phase { Idle, Head, Body };

    GuardedStream(socket_t sock, const GuardedServer& server) : sock_(sock), server_(server) {}

    void enter(Phase phase) {
        phase_ = phase;
        // Body keeps the start time of the head, so the body limit covers the request from its
        // beginning. Idle and Head each start a new clock.
        if (phase != Phase::Body) started_ = Clock::now();
    }
    bool hasBuffered() const { return begin_ < end_; }

    // Waits until a byte can be read; false when the phase's time ran out or the server stops.
    bool waitReadable() const {
        // Bytes already in the buffer have left the socket, so poll would not report them and the
        // wait could run out with data at hand.
        if (hasBuffered()) return true;
        const Clock::time_point callStart = Clock::now();
        for (;;) {
            const Clock::time_point now = Clock::now();
            // Worked out anew for each slice, since the pressure may have changed. With 120 ms
            // left the polls last up to 50, 50 and 20 ms, and a last one does not wait.
            const Clock::time_point until = deadline(callStart);
            // Bytes already there are taken even when the time is up.
            const auto left = until > now ? std::chrono::duration_cast<milliseconds>(until - now)
                                          : milliseconds(0);
            pollfd p{sock_, POLLIN, 0};
            const int rc = ::poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
            if (rc > 0) return true;
            if (rc < 0 && errno != EINTR) return false;
            if (left.count() == 0 || !server_.listening()) return false;
        }
    }

    bool is_readable() const override { return waitReadable(); }

    // Waits until the caller takes more of the reply: at most `io`, or `pressed` while every
    // other worker is taken, so a caller that stops reading a large reply lets its worker go.
    bool is_writable() const override {
        const Clock::time_point start = Clock::now();
        for (;;) {
            const ConnectionLimits& l = server_.limits();
            const Clock::time_point until = start + (server_.pressed() ? l.pressed : l.io);
            const Clock::time_point now = Clock::now();
            const auto left = until > now ? std::chrono::duration_cast<milliseconds>(until - now)
                                          : milliseconds(0);
            pollfd p{sock_, POLLOUT, 0};
            const int rc = ::poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
            if (rc > 0) return (p.revents & (POLLERR | POLLHUP)) == 0;
            if (rc < 0 && errno != EINTR) return false;
            if (left.count() == 0 || !server_.listening()) return false;
        }
    }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBuffered()) {
            if (!waitReadable()) return -1;
            ssize_t n;
            do {
                n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            } while (n < 0 && errno == EINTR);
            // Zero means the peer has closed its side; it is passed on as it is, apart from the -1
            // for errors and expired time.
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t count = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, count);
        begin_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE could end the process. Fewer bytes than asked may be sent, and the count
            // says how many.
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, false, ip, port);
    }
    socket_t socket() const override { return sock_; }

  private:
    Clock::time_point deadline(Clock::time_point callStart) const {
        const ConnectionLimits& l = server_.limits();
        const bool pressed = server_.pressed();
        switch (phase_) {
            case Phase::Idle:
                // Under pressure the deadline has already passed, so an idle connection is given
                // up unless its next request is already waiting.
                return pressed ? started_ : started_ + l.idle;
            case Phase::Head:
                return started_ + (pressed ? l.pressed : l.head);
            case Phase::Body:
                // The earlier limit wins: with io at 5 s and body at 30 s, a read begun at 28 s
                // ends at 30 s, not 33 s.
                return std::min(callStart + l.io, started_ + (pressed ? l.pressed : l.body));
        }
        return started_;
    }

    socket_t sock_;
    const GuardedServer& server_;
    Phase phase_ = Phase::Head;
    Clock::time_point started_ = Clock::now();
    std::array<char, 4096> buffer_{};
    size_t begin_ = 0, end_ = 0;
};

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits) {
    const int workers = limits_.workers;
    // The lambda holds its own copy of the number, and the library takes ownership of the pool it
    // returns.
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // The deadlines above replace the library's own timeouts; these only bound what it does
    // outside the stream.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idle).count());
    // The casts drop fractions of a second, so 1500 ms becomes 1 s.
    set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.io).count());
    set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.io).count());
}

// Calling listen again on a listening socket changes its queue length. Without a socket this does
// nothing, so it has to come after the port is bound.
void GuardedServer::widenBacklog(int backlog) {
    socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, backlog);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    // busy_ counts the connections inside this method, idle ones included, so each path out of the
    // loop has to reach the decrement below.
    ++busy_;
    GuardedStream stream(sock, *this);
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && listening(); --left) {
        // The wait for a new connection's first request counts as the time its head takes.
        if (left != keep_alive_max_count_) {
            if (!stream.waitReadable()) break;
            stream.enter(GuardedStream::Phase::Head);
        }
        bool closed = false;
        // On the last permitted request the library is told to close the connection. The callback
        // runs once the head is parsed and before the body is read, which is when the body's
        // limits must take over.
        ok = process_request(stream, left == 1, closed,
                             [&](httplib::Request&) { stream.enter(GuardedStream::Phase::Body); });
        if (!ok || closed) break;
        stream.enter(GuardedStream::Phase::Idle);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    --busy_;
    return ok;
}

}  // namespace qserver
