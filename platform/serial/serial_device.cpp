#include "platform/serial/serial_device.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

speed_t BaudCode(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

// Unix98 pseudo-terminal slaves use the major numbers 136 to 143.
bool IsPseudoTerminal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned int major = ::major(st.st_rdev);
    return major >= 136 && major <= 143;
}

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

SerialDevice::~SerialDevice() { Close(false); }

bool SerialDevice::Open(const QString& path) {
    Close(false);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The advisory lock refuses a second opener even when it runs with
    // privileges that TIOCEXCL would let through.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    return true;
}

bool SerialDevice::Configure(int baud, int parity, int dataBits, int stopBits) {
    if (m_fd < 0) return false;
    const speed_t speed = BaudCode(baud);
    if (speed == 0) return false;
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0) return false;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    case 8: tio.c_cflag |= CS8; break;
    default: return false;
    }
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | PARMRK | IXON | IXOFF | IXANY);
    switch (parity) {
    case kParityNone: break;
    case kParityOdd: tio.c_cflag |= PARENB | PARODD; tio.c_iflag |= INPCK; break;
    case kParityEven: tio.c_cflag |= PARENB; tio.c_iflag |= INPCK; break;
    case kParityMark: tio.c_cflag |= PARENB | PARODD | CMSPAR; tio.c_iflag |= INPCK; break;
    case kParitySpace: tio.c_cflag |= PARENB | CMSPAR; tio.c_iflag |= INPCK; break;
    default: return false;
    }
    switch (stopBits) {
    case kOneStopBit: break;
    case kTwoStopBits: tio.c_cflag |= CSTOPB; break;
    default: return false;  // 1.5 stop bits has no termios form
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
    m_applied = tio;
    m_haveApplied = true;
    // A pseudo-terminal has no line: it always runs 8 bits without parity
    // and may refuse a request to enable parity.
    tcflag_t mask = CSIZE | PARENB | PARODD | CSTOPB;
    if (IsPseudoTerminal(m_fd)) {
        tio.c_cflag &= ~static_cast<tcflag_t>(PARENB);
        mask &= ~static_cast<tcflag_t>(PARENB | CSIZE);
    }
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) return false;
    // tcsetattr succeeds when any one change took; check that all of them did.
    termios now {};
    if (::tcgetattr(m_fd, &now) != 0) return false;
    return (now.c_cflag & mask) == (tio.c_cflag & mask) && ::cfgetospeed(&now) == speed;
}

bool SerialDevice::AppliedSettings(termios* settings) const {
    if (m_fd < 0 || !m_haveApplied || !settings) return false;
    *settings = m_applied;
    return true;
}

bool SerialDevice::Purge() {
    if (m_fd < 0) return false;
    if (::tcflush(m_fd, TCIFLUSH) != 0) return false;
    // Only output still queued on our side is dropped. On a pseudo-terminal
    // the output queue is the far end's input, which is not ours to clear.
    int queued = 0;
    if (::ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0) return ::tcflush(m_fd, TCOFLUSH) == 0;
    return true;
}

bool SerialDevice::ClearErrors() {
    if (m_fd < 0) return false;
    int waiting = 0;
    if (::ioctl(m_fd, FIONREAD, &waiting) != 0) return false;
    if (waiting > 0) return Purge();
    return true;
}

long SerialDevice::Write(const void* data, size_t count) {
    if (m_fd < 0) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(
        m_timeouts.writeTotalConstant + static_cast<long long>(m_timeouts.writeTotalMultiplier) * count);
    const bool limited = m_timeouts.writeTotalConstant > 0 || m_timeouts.writeTotalMultiplier > 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(m_fd, bytes + sent, count - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return -1;
        const int wait = limited ? RemainingMs(deadline) : -1;
        if (limited && wait == 0) return static_cast<long>(sent);
        pollfd p {m_fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, wait);
        if (r < 0 && errno != EINTR) return -1;
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return -1;
    }
    // The bytes count as written once the line has sent them; a purge right
    // after must not drop them.
    for (;;) {
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (limited && RemainingMs(deadline) == 0) return static_cast<long>(count) - queued;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return static_cast<long>(sent);
}

long SerialDevice::Read(void* buffer, size_t count) {
    if (m_fd < 0) return -1;
    if (count == 0) return 0;
    const bool limited = m_timeouts.readTotalConstant > 0 || m_timeouts.readTotalMultiplier > 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(
        m_timeouts.readTotalConstant + static_cast<long long>(m_timeouts.readTotalMultiplier) * count);
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    bool hungUp = false;
    while (got < count) {
        const ssize_t n = ::read(m_fd, bytes + got, count - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        // In raw mode a read without data gives 0; after a hang-up it is the end.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || (n == 0 && hungUp))
            return got > 0 ? static_cast<long>(got) : -1;
        int wait = limited ? RemainingMs(deadline) : -1;
        if (limited && wait == 0) break;
        if (got > 0 && m_timeouts.readInterval > 0 && (wait < 0 || m_timeouts.readInterval < wait))
            wait = m_timeouts.readInterval;
        pollfd p {m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, wait);
        if (r < 0 && errno != EINTR) return got > 0 ? static_cast<long>(got) : -1;
        if (r == 0 && got > 0 && wait == m_timeouts.readInterval) break;  // gap between bytes too long
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) hungUp = true;
    }
    return static_cast<long>(got);
}

void SerialDevice::Close(bool purge) {
    if (m_fd < 0) return;
    if (purge) Purge();
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_haveApplied = false;
}

}  // namespace platform
