#include "SmtpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace veq::test {

namespace {

int boundSocket(const QByteArray& address, quint16* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    if (::inet_pton(AF_INET, address.constData(), &addr.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Line-by-line reading from a client, giving up when the server stops or the client goes.
class LineReader {
public:
    LineReader(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}

    bool readLine(QByteArray* line) {
        for (;;) {
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end >= 0) {
                *line = buffer_.left(end);
                buffer_.remove(0, end + 2);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 50);
            if (stop_)
                return false;
            if (ready <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer_.append(chunk, n);
        }
    }

private:
    int fd_;
    const std::atomic<bool>& stop_;
    QByteArray buffer_;
};

void reply(int fd, const QByteArray& text) {
    ::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
}

QByteArray insideBrackets(const QByteArray& argument) {
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open + 1);
    return open < 0 || close < 0 ? QByteArray() : argument.mid(open + 1, close - open - 1);
}

} // namespace

SmtpTestServer::SmtpTestServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = boundSocket(behaviour_.address, &port_);
    if (::listen(listener_, 4) != 0)
        throw std::runtime_error("listen");
    thread_ = std::thread([this] { run(); });
}

SmtpTestServer::~SmtpTestServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

quint16 SmtpTestServer::closedPort() {
    quint16 port = 0;
    ::close(boundSocket("127.0.0.1", &port));
    return port;
}

std::vector<ReceivedMail> SmtpTestServer::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

int SmtpTestServer::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

QList<QByteArray> SmtpTestServer::authAttempts() const {
    std::lock_guard lock(mutex_);
    return authAttempts_;
}

void SmtpTestServer::run() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(mutex_);
            ++connections_;
        }
        serve(client);
        ::close(client);
    }
}

void SmtpTestServer::serve(int client) {
    const Behaviour& b = behaviour_;
    if (b.dropOn == "CONNECT")
        return;
    reply(client, "220 localhost SMTP test server\r\n");
    LineReader reader(client, stop_);
    bool authenticated = b.mechanisms.isEmpty();
    ReceivedMail mail;
    QByteArray line;
    while (reader.readLine(&line)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray command = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        if (!b.dropOn.isEmpty() && command == b.dropOn)
            return;
        if (command == "EHLO") {
            QByteArray text = "250-localhost\r\n";
            if (!b.mechanisms.isEmpty())
                text += "250-AUTH " + b.mechanisms + "\r\n";
            reply(client, text + "250 SIZE 10000000\r\n");
        } else if (command == "HELO") {
            reply(client, "250 localhost\r\n");
        } else if (command == "AUTH") {
            const QList<QByteArray> words = argument.split(' ');
            const QByteArray mechanism = words.value(0).toUpper();
            {
                std::lock_guard lock(mutex_);
                authAttempts_.append(mechanism);
            }
            QByteArray user, password;
            if (mechanism == "PLAIN") {
                QByteArray response = words.value(1);
                if (response.isEmpty()) {
                    reply(client, "334 \r\n");
                    if (!reader.readLine(&response))
                        return;
                }
                const QList<QByteArray> fields = QByteArray::fromBase64(response).split('\0');
                user = fields.value(1);
                password = fields.value(2);
            } else if (mechanism == "LOGIN") {
                QByteArray response = words.value(1);
                if (response.isEmpty()) {
                    reply(client, "334 VXNlcm5hbWU6\r\n");
                    if (!reader.readLine(&response))
                        return;
                }
                user = QByteArray::fromBase64(response);
                reply(client, "334 UGFzc3dvcmQ6\r\n");
                if (!reader.readLine(&response))
                    return;
                password = QByteArray::fromBase64(response);
            } else {
                reply(client, "504 5.5.4 mechanism not supported\r\n");
                continue;
            }
            authenticated = user == b.user && password == b.password;
            reply(client, authenticated ? "235 2.7.0 accepted\r\n"
                                        : "535 5.7.8 authentication credentials invalid\r\n");
        } else if (command == "MAIL") {
            if (!authenticated) {
                reply(client, "530 5.7.0 authentication required\r\n");
                continue;
            }
            mail = ReceivedMail{insideBrackets(argument), {}, {}};
            reply(client, "250 2.1.0 ok\r\n");
        } else if (command == "RCPT") {
            if (b.refuseRecipient) {
                reply(client, "550 5.1.1 no such mailbox\r\n");
                continue;
            }
            mail.recipients.append(insideBrackets(argument));
            reply(client, "250 2.1.5 ok\r\n");
        } else if (command == "DATA") {
            if (mail.recipients.isEmpty()) {
                reply(client, "554 5.5.1 no valid recipients\r\n");
                continue;
            }
            reply(client, "354 end data with <CR><LF>.<CR><LF>\r\n");
            QByteArray dataLine;
            for (;;) {
                if (!reader.readLine(&dataLine))
                    return;
                if (dataLine == ".")
                    break;
                if (dataLine.startsWith('.'))
                    dataLine.remove(0, 1);
                mail.data += dataLine + "\r\n";
            }
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(mail);
            }
            reply(client, "250 2.0.0 queued\r\n");
        } else if (command == "RSET") {
            mail = ReceivedMail();
            reply(client, "250 2.0.0 ok\r\n");
        } else if (command == "NOOP") {
            reply(client, "250 2.0.0 ok\r\n");
        } else if (command == "QUIT") {
            reply(client, "221 2.0.0 bye\r\n");
            return;
        } else {
            reply(client, "502 5.5.2 command not recognized\r\n");
        }
    }
}

} // namespace veq::test
