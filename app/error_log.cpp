#include "app/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <mutex>

#include "app/app_globals.h"

namespace {

std::mutex g_logMutex;
std::function<QDateTime()> g_clock;
std::function<ErrorLogCaseIdentity()> g_caseIdentity;
std::function<void(const QString&)> g_echo;

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SetErrorLogClock(std::function<QDateTime()> clock) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_clock = std::move(clock);
}

void SetErrorLogCaseIdentity(std::function<ErrorLogCaseIdentity()> provider) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_caseIdentity = std::move(provider);
}

QString ErrorLogFileName(const QDateTime& when) {
    const QDate d = when.date();
    return QString::asprintf("%04d-%02d-%02d.Error.txt", d.year(), d.month(), d.day());
}

std::function<void(const QString&)> SetErrorLogEcho(std::function<void(const QString&)> echo) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::swap(g_echo, echo);
    return echo;
}

QString WithCause(const QString& message, const QString& cause) {
    return cause.isEmpty() ? message : message + QStringLiteral(": ") + cause;
}

int WriteErrorLog(QString message) {
    // Lines of several threads never interleave: one lock, one append each.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_echo) g_echo(message);
    if (g_pSettingsSet == nullptr) return 0;
    const QDateTime now = g_clock ? g_clock() : QDateTime::currentDateTime();
    const QString path = GetCaseRoot() + '/' + ErrorLogFileName(now);

    QString line = now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss "));
    const ErrorLogCaseIdentity who = g_caseIdentity ? g_caseIdentity() : ErrorLogCaseIdentity();
    line += QStringLiteral("CaseID:%1, CaseName:%2. ").arg(who.id).arg(who.name);
    line += message;
    QByteArray bytes = line.toUtf8();
    bytes += "\r\n";

    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    const bool ok = WriteAll(fd, bytes);
    ::close(fd);
    return ok ? 1 : 0;
}
