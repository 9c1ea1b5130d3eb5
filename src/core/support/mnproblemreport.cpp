/*
 * Leaves a short record when the process dies of a fatal signal, reads it back at the next start,
 * and builds the text of a problem report. installCrashHandler and setCrashPlanPath do the work
 * that needs Qt or memory beforehand, filling static buffers that the signal handler then only
 * reads. takeCrashRecord parses the lines crashWriteRecord writes, so the two must change
 * together. The report's head ends in a checksum over the lines before it.
 */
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
// The open plan's path, encoded for the file system. Two buffers: the one the
// handler may read is never written; the index switches once a copy is whole.
char s_crashPlan[2][4096];
volatile sig_atomic_t s_crashPlanIndex = 0;
const int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Copies text to position at, closes the buffer with a zero and returns the new end for the next
// call. What does not fit is cut without notice; at must be below size. "signal " appended at 0
// gives 7, and "11" after it gives 9.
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
    // The digits come lowest first and are turned round below: 139 in base 10 is collected as 9,
    // 3, 1. A do loop, so that 0 still yields one digit.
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
    // The path goes out in a write of its own, since up to 4095 bytes would not fit the 256 of
    // text.
    const char *plan = s_crashPlan[s_crashPlanIndex];
    const size_t planLength = ::strlen(plan);
    if (planLength > 0) {
        written = ::write(fd, plan, planLength);
        written = ::write(fd, "\n", 1);
    }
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
    // Short numbers are padded with zeros, and right() keeps the low digits of long ones: 42 at
    // width 10 gives "0000000042", 4294967295 at width 4 gives "7295".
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
    // Taken over the six lines above joined without separators, so other line endings in a mail do
    // not change it.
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
    // A path that does not fit leaves everything uninstalled, the terminate handler included. The
    // buffers must be filled before the first sigaction, as a signal can come right after it.
    if (path.size() >= int(sizeof s_crashPath))
        return;
    std::memcpy(s_crashPath, path.constData(), size_t(path.size()) + 1);
    std::strncpy(s_crashVersion, version.constData(), sizeof s_crashVersion - 1);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = crashSignalHandler;
    // SA_SIGINFO brings the faulting address. SA_RESETHAND restores the default action on entry,
    // so a second signal of the same kind does not run the handler again.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kCrashSignals)
        ::sigaction(signalNumber, &action, nullptr);
    // An exception nobody catches ends in abort(), which the handler records.
    std::set_terminate([] { std::abort(); });
}

void setCrashPlanPath(const QString &planPath)
{
    const QByteArray path = QFile::encodeName(planPath);
    // With index 0 in use the copy goes to buffer 1, and a signal in the middle of it still finds
    // the former path whole in buffer 0. Calls must not overlap, or two would write the same
    // buffer.
    const int next = 1 - s_crashPlanIndex;
    // A path too long for the buffer is left out rather than cut.
    if (path.size() >= int(sizeof s_crashPlan[next]))
        s_crashPlan[next][0] = '\0';
    else
        std::memcpy(s_crashPlan[next], path.constData(), size_t(path.size()) + 1);
    s_crashPlanIndex = next;
}

MNCrashRecord takeCrashRecord(const QString &recordPath)
{
    MNCrashRecord record;
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QByteArray bytes = file.read(64 * 1024);
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    file.close();
    QFile::remove(recordPath);
    if (lines.size() >= 2 && lines.at(0).startsWith(QLatin1String("signal "))) {
        record.code = lines.at(0).trimmed();
        record.address = lines.at(1).trimmed();
        record.version = lines.size() > 2 ? lines.at(2).trimmed() : QString();
        // The rest, less its closing line feed, is the plan's path.
        const QList<QByteArray> parts = bytes.split('\n');
        // The bytes are split again because the path is in the file system's encoding, not
        // Latin-1. A record without a plan ends after the version's line feed and gives 4 parts;
        // one with a plan gives at least 5. Joining from part 3 on keeps line feeds inside the
        // path.
        if (parts.size() > 4) {
            QByteArray plan = parts.mid(3).join('\n');
            plan.chop(1);
            record.planPath = QFile::decodeName(plan);
        }
    }
    return record;
}
