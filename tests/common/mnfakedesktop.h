// Stand-ins for the desktop's helpers (xdg-open, xdg-email), first on PATH
// while the object lives: each records its arguments, one a line, and exits
// with the code it was given.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class MNFakeDesktop
{
public:
    MNFakeDesktop() : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~MNFakeDesktop() { qputenv("PATH", m_oldPath); }
    MNFakeDesktop(const MNFakeDesktop &) = delete;
    MNFakeDesktop &operator=(const MNFakeDesktop &) = delete;

    void setHelper(const QString &name, int exitCode)
    {
        QFile script(m_dir.filePath(name));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write("#!/bin/sh\n: > \"$0.args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> "
                     "\"$0.args\"; done\nexit "
                     + QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // What the helper was last started with; empty when it never ran.
    QStringList arguments(const QString &name) const
    {
        QFile file(m_dir.filePath(name + QStringLiteral(".args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
