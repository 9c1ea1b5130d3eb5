// A chart title or footer: its text and how it is drawn.
#pragma once

#include <QColor>
#include <QString>

class QDomElement;

class MNHeaderFooter
{
public:
    MNHeaderFooter() = default;

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The font size as the user typed it.
    QString size() const { return m_size; }
    void setSize(const QString &size) { m_size = size; }
    bool bold() const { return m_bold; }
    void setBold(bool on) { m_bold = on; }
    bool italic() const { return m_italic; }
    void setItalic(bool on) { m_italic = on; }
    bool underline() const { return m_underline; }
    void setUnderline(bool on) { m_underline = on; }
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour) { m_colour = colour; }

    // The attributes of a chart title or footer element of the plan file:
    // text and size only when not empty, the styles only when set, the
    // colour only when valid.
    void writeXml(QDomElement &element) const;
    // Every value the element (which may be null) lacks takes its default:
    // empty text, size "0", plain, black.
    void readXml(const QDomElement &element);

    // Empties the text and keeps the look.
    void clearText() { m_text.clear(); }

    bool operator==(const MNHeaderFooter &other) const
    {
        return m_text == other.m_text && m_size == other.m_size && m_bold == other.m_bold
                && m_italic == other.m_italic && m_underline == other.m_underline
                && m_colour == other.m_colour;
    }
    bool operator!=(const MNHeaderFooter &other) const { return !(*this == other); }

private:
    QString m_text;
    // As a plan file without a size reads it.
    QString m_size = QStringLiteral("0");
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_colour = Qt::black;
};
