// A printable of a given size that records what it was asked to draw, and
// the pages of a PDF file.
#pragma once

#include "mnprintable.h"

#include <QFile>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

class MNRecordingPrintable : public MNPrintable
{
public:
    explicit MNRecordingPrintable(const QRectF &rect, bool scalable = true)
        : MNPrintable(scalable, true, true), m_rect(rect)
    {
    }

    struct Call
    {
        int page;
        double scale;
        bool centred;
        int hAdjust;
        int vAdjust;
        QPaintDevice *device;
    };
    QList<Call> calls;

    void setRect(const QRectF &rect) { m_rect = rect; }
    QBrush backgroundBrush() const override { return QBrush(Qt::white); }
    QRectF printRect() const override { return m_rect; }
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust, int vAdjust,
                int page, QPainter *painter) override
    {
        calls.append({ page, scale, centred, hAdjust, vAdjust, painter->device() });
        painter->fillRect(QRect(0, 0, pageWidth, pageHeight), Qt::white);
        painter->fillRect(
                QRectF(pageWidth / 4.0, pageHeight / 4.0, pageWidth / 2.0, pageHeight / 2.0),
                Qt::darkBlue);
    }
    QList<int> pagesDrawnOn(QPaintDevice *device) const
    {
        QList<int> pages;
        for (const Call &call : calls) {
            if (call.device == device)
                pages.append(call.page);
        }
        return pages;
    }

private:
    QRectF m_rect;
};

// The pages a PDF file holds; -1 when it cannot be read.
inline int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The text of a PDF file (of one page from 1, or of all with 0) as
// pdftotext reads it; a null string when the file cannot be read or the
// tool (poppler-utils) is missing.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
