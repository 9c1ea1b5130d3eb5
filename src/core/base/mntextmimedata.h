// A copied report or chart page on the clipboard: the page as HTML, with the
// "HTML format" header office programs look for, and as tab-separated text.
// Each format is made when a receiving program asks for it.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>

class MNTextMimeData : public QMimeData
{
    Q_OBJECT
public:
    MNTextMimeData(const QString &html, const QString &text);

    // "HTML format", "text/html", "text/plain".
    QStringList formats() const override;
    // Compared without regard to case.
    bool hasFormat(const QString &format) const override;

    // The html with the header whose four offsets count UTF-8 bytes from its
    // start; empty when the html lacks a marker the header needs.
    static QString htmlClipboardText(const QString &html);

protected:
    // Always a string, whatever type is asked for.
    QVariant retrieveData(const QString &format, QMetaType type) const override;

private:
    const QString m_html;
    const QString m_text;
};
