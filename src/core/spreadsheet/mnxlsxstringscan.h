// The shared-strings part of an .xlsx read without the XML parser: the
// forms writers use (plain and rich items, phonetic runs, references,
// sections, any prefix) in UTF-8. The parser takes about a microsecond an
// item; a workbook of millions of names spent seconds there. Anything
// else (another encoding, a document type, comments, an unknown entity,
// markup that is not well-formed) gives up, and the part is read again by
// the parser, so the strings are always the ones it would give.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MNXlsxStringScan
{
public:
    // add takes each item's text in order and returns false to stop.
    explicit MNXlsxStringScan(std::function<bool(const QString &)> add) : m_add(std::move(add)) { }

    // False once the scan gave up or add stopped it.
    bool feed(QByteArrayView bytes);
    // The end of the part: true when all of it was read as a whole document.
    bool finish();
    bool gaveUp() const { return m_state == State::GaveUp; }
    bool stopped() const { return m_state == State::Stopped; }

private:
    enum class State { Start, Prolog, Inside, After, GaveUp, Stopped };

    void run(bool final);

    std::function<bool(const QString &)> m_add;
    State m_state = State::Start;
    // The bytes not yet read: what a read left of a name, a reference or
    // an item, and the next read's.
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    // The open elements around the items, by their qualified names.
    std::vector<std::string> m_open;
    std::vector<std::string_view> m_itemOpen;
    std::string m_text;
};
