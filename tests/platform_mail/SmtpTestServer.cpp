#include "SmtpTestServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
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

// One client's connection, in the clear or over TLS: line-by-line reading that gives up when the
// server stops or the client goes, and replies.
class Channel {
public:
    Channel(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    ~Channel() {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // The server's side of the handshake; false when the client refused it.
    bool startTls(void* context) {
        ssl_ = SSL_new(static_cast<SSL_CTX*>(context));
        SSL_set_fd(ssl_, fd_);
        buffer_.clear();
        if (SSL_accept(ssl_) == 1)
            return true;
        ERR_clear_error();
        return false;
    }

    void reply(const QByteArray& text) {
        if (ssl_)
            SSL_write(ssl_, text.constData(), int(text.size()));
        else
            ::send(fd_, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    }

    bool readLine(QByteArray* line) {
        for (;;) {
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end >= 0) {
                *line = buffer_.left(end);
                buffer_.remove(0, end + 2);
                return true;
            }
            if (!fill())
                return false;
        }
    }

    // Keeps the connection open without a word until the client goes or the server stops.
    void stall() {
        while (fill())
            buffer_.clear();
    }

private:
    bool fill() {
        for (;;) {
            if (!(ssl_ && SSL_pending(ssl_) > 0)) {
                pollfd p{fd_, POLLIN, 0};
                const int ready = ::poll(&p, 1, 50);
                if (stop_)
                    return false;
                if (ready <= 0)
                    continue;
            }
            char chunk[4096];
            const int n = ssl_ ? SSL_read(ssl_, chunk, int(sizeof chunk))
                               : int(::recv(fd_, chunk, sizeof chunk, 0));
            if (n <= 0) {
                if (ssl_ && SSL_get_error(ssl_, n) == SSL_ERROR_WANT_READ)
                    continue;
                return false;
            }
            buffer_.append(chunk, n);
            return true;
        }
    }

    int fd_;
    const std::atomic<bool>& stop_;
    SSL* ssl_ = nullptr;
    QByteArray buffer_;
};

QByteArray insideBrackets(const QByteArray& argument) {
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open + 1);
    return open < 0 || close < 0 ? QByteArray() : argument.mid(open + 1, close - open - 1);
}

} // namespace

SmtpTestServer::SmtpTestServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    // A client that drops the connection must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (behaviour_.tls != Tls::None) {
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (!context ||
            SSL_CTX_use_certificate_file(
                context, behaviour_.certificate.certificate.toLocal8Bit().constData(),
                SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(context,
                                        behaviour_.certificate.key.toLocal8Bit().constData(),
                                        SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("TLS context");
        tlsContext_ = context;
    }
    listener_ = boundSocket(behaviour_.address, &port_);
    if (::listen(listener_, 4) != 0)
        throw std::runtime_error("listen");
    thread_ = std::thread([this] { run(); });
}

SmtpTestServer::~SmtpTestServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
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

int SmtpTestServer::stalls() const {
    std::lock_guard lock(mutex_);
    return stalls_;
}

QList<QByteArray> SmtpTestServer::authAttempts() const {
    std::lock_guard lock(mutex_);
    return authAttempts_;
}

QList<QByteArray> SmtpTestServer::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

int SmtpTestServer::secureConnections() const {
    std::lock_guard lock(mutex_);
    return secureConnections_;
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
    Channel channel(client, stop_);
    const auto secure = [&] {
        if (!channel.startTls(tlsContext_))
            return false;
        std::lock_guard lock(mutex_);
        ++secureConnections_;
        return true;
    };
    if (b.tls == Tls::Implicit && !secure())
        return;
    const auto stall = [&] {
        {
            std::lock_guard lock(mutex_);
            ++stalls_;
        }
        channel.stall();
    };
    if (b.stallOn == "CONNECT")
        return stall();
    channel.reply("220 localhost SMTP test server\r\n");
    bool offerStartTls = b.tls == Tls::StartTls;
    bool authenticated = b.mechanisms.isEmpty() || !b.requireAuth;
    ReceivedMail mail;
    QByteArray line;
    while (channel.readLine(&line)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray command = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        {
            std::lock_guard lock(mutex_);
            commands_.append(command);
        }
        if (!b.dropOn.isEmpty() && command == b.dropOn)
            return;
        if (!b.stallOn.isEmpty() && command == b.stallOn)
            return stall();
        if (command == "EHLO") {
            QByteArray text = "250-localhost\r\n";
            if (offerStartTls)
                text += "250-STARTTLS\r\n";
            if (!b.mechanisms.isEmpty())
                text += "250-AUTH " + b.mechanisms + "\r\n";
            channel.reply(text + "250 SIZE 10000000\r\n");
        } else if (command == "STARTTLS" && offerStartTls) {
            channel.reply("220 2.0.0 ready to start TLS\r\n");
            if (!secure())
                return;
            offerStartTls = false;
        } else if (command == "HELO") {
            channel.reply("250 localhost\r\n");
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
                    channel.reply("334 \r\n");
                    if (!channel.readLine(&response))
                        return;
                }
                const QList<QByteArray> fields = QByteArray::fromBase64(response).split('\0');
                user = fields.value(1);
                password = fields.value(2);
            } else if (mechanism == "LOGIN") {
                QByteArray response = words.value(1);
                if (response.isEmpty()) {
                    channel.reply("334 VXNlcm5hbWU6\r\n");
                    if (!channel.readLine(&response))
                        return;
                }
                user = QByteArray::fromBase64(response);
                channel.reply("334 UGFzc3dvcmQ6\r\n");
                if (!channel.readLine(&response))
                    return;
                password = QByteArray::fromBase64(response);
            } else {
                channel.reply("504 5.5.4 mechanism not supported\r\n");
                continue;
            }
            authenticated = user == b.user && password == b.password;
            channel.reply(authenticated ? "235 2.7.0 accepted\r\n"
                                        : "535 5.7.8 authentication credentials invalid\r\n");
        } else if (command == "MAIL") {
            if (!authenticated) {
                channel.reply("530 5.7.0 authentication required\r\n");
                continue;
            }
            mail = ReceivedMail{insideBrackets(argument), {}, {}};
            channel.reply("250 2.1.0 ok\r\n");
        } else if (command == "RCPT") {
            if (b.refuseRecipient) {
                channel.reply("550 5.1.1 no such mailbox\r\n");
                continue;
            }
            mail.recipients.append(insideBrackets(argument));
            channel.reply("250 2.1.5 ok\r\n");
        } else if (command == "DATA") {
            if (mail.recipients.isEmpty()) {
                channel.reply("554 5.5.1 no valid recipients\r\n");
                continue;
            }
            channel.reply("354 end data with <CR><LF>.<CR><LF>\r\n");
            QByteArray dataLine;
            for (;;) {
                if (!channel.readLine(&dataLine))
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
            channel.reply("250 2.0.0 queued\r\n");
        } else if (command == "RSET") {
            mail = ReceivedMail();
            channel.reply("250 2.0.0 ok\r\n");
        } else if (command == "NOOP") {
            channel.reply("250 2.0.0 ok\r\n");
        } else if (command == "QUIT") {
            channel.reply("221 2.0.0 bye\r\n");
            return;
        } else {
            channel.reply("502 5.5.2 command not recognized\r\n");
        }
    }
}

} // namespace veq::test
