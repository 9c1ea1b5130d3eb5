#include "mnproblemreport.h"

#include "mnappinfo.h"
#include "mnsystem.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Filled once at installation: the handler may only copy bytes.
char s_crashPath[4096];
char s_crashVersion[32];
const int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

size_t crashAppend(char *buffer, size_t at, size_t size, const char *text)
{
    while (*text && at + 1 < size)
        buffer[at++] = *text++;
    buffer[at] = '\0';
    return at;
}

size_t crashAppendNumber(char *buffer, size_t at, size_t size, unsigned long long value,
                         unsigned base)
{
    char digits[32];
    int n = 0;
    do {
        const unsigned digit = unsigned(value % base);
        digits[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value && n < int(sizeof digits));
    char text[33];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return crashAppend(buffer, at, size, text);
}

void crashWriteRecord(int signalNumber, const void *address)
{
    char text[256];
    size_t at = 0;
    at = crashAppend(text, at, sizeof text, "signal ");
    at = crashAppendNumber(text, at, sizeof text, unsigned(signalNumber), 10);
    at = crashAppend(text, at, sizeof text, "\n");
    at = crashAppendNumber(text, at, sizeof text,
                           static_cast<unsigned long long>(reinterpret_cast<quintptr>(address)),
                           16);
    at = crashAppend(text, at, sizeof text, "\n");
    at = crashAppend(text, at, sizeof text, s_crashVersion);
    at = crashAppend(text, at, sizeof text, "\n");
    const int fd = ::open(s_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    ssize_t written = ::write(fd, text, at);
    (void)written;
    ::close(fd);
}

void crashSignalHandler(int signalNumber, siginfo_t *info, void *)
{
    crashWriteRecord(signalNumber, info ? info->si_addr : nullptr);
    // The default action ends the process (and leaves a core file where the
    // system keeps them).
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

quint32 checksumOf(const QString &text)
{
    // FNV-1a over the Latin-1 codes.
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        const quint32 code = c.unicode() < 256 ? c.unicode() : 0;
        hash ^= code;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

QString textChecksum(const QString &text, int width)
{
    QString digits = QStringLiteral("%1").arg(checksumOf(text), width, 10, QLatin1Char('0'));
    return digits.right(width);
}

QStringList problemReportHead(const QString &code, const QString &address)
{
    QStringList lines;
    lines << QStringLiteral("Id: V%1;%2;%3").arg(versionString(), code, address)
          << QStringLiteral("Version: %1").arg(versionString())
          << QStringLiteral("Build: %1").arg(buildDateTime())
          << QStringLiteral("OS: %1").arg(osVersionText())
          << QStringLiteral("Exception code: %1").arg(code)
          << QStringLiteral("Exception Addr: %1").arg(address);
    lines << QStringLiteral("Checksum: %1").arg(textChecksum(lines.join(QString()), 10));
    return lines;
}

QStringList problemReportTail(const QString &description)
{
    return { QStringLiteral("^^^^ do not modify text above this line ^^^^"),
             QStringLiteral("Description: %1").arg(description),
             QString(51, QLatin1Char('-')),
             QStringLiteral("Please send this email to %1. It might be helpful to attach your "
                            "latest plan (.mn) or backup plan (.mnb) file.")
                     .arg(supportEmailAddress()),
             QStringLiteral(" "),
             QStringLiteral("Thank you"),
             QStringLiteral(" "),
             QStringLiteral("Veltar Digital Ltd") };
}

QString crashRecordPath()
{
    return QDir(getUserDataFolder()).filePath(QStringLiteral("crash_record.txt"));
}

void installCrashHandler(const QString &recordPath)
{
    const QByteArray path = QFile::encodeName(recordPath);
    const QByteArray version = versionString().toLatin1();
    if (path.size() >= int(sizeof s_crashPath))
        return;
    std::memcpy(s_crashPath, path.constData(), size_t(path.size()) + 1);
    std::strncpy(s_crashVersion, version.constData(), sizeof s_crashVersion - 1);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = crashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kCrashSignals)
        ::sigaction(signalNumber, &action, nullptr);
    // An exception nobody catches ends in abort(), which the handler records.
    std::set_terminate([] { std::abort(); });
}

MNCrashRecord takeCrashRecord(const QString &recordPath)
{
    MNCrashRecord record;
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    QFile::remove(recordPath);
    if (lines.size() >= 2 && lines.at(0).startsWith(QLatin1String("signal "))) {
        record.code = lines.at(0).trimmed();
        record.address = lines.at(1).trimmed();
        record.version = lines.size() > 2 ? lines.at(2).trimmed() : QString();
    }
    return record;
}
