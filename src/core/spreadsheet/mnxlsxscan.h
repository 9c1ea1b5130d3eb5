// The shared strings and the worksheets of an .xlsx read without the XML
// parser, in the forms writers use (plain and rich items, phonetic runs,
// references, sections, cells of values, formulas and inline strings, any
// prefix) in UTF-8. The parser takes about a microsecond a cell or an item;
// a workbook of millions of names spent seconds there. Anything else
// (another encoding, a document type, comments, an unknown entity, markup
// that is not well-formed, an attribute the parser would normalise) gives
// up, and the part is read again by the parser, so what is read is always
// what it would give.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MNXlsxScan
{
public:
    // A cell ("c") as the worksheet's reader takes it: its attributes "r",
    // "t" and "s" (empty when not given), the text of its last "v" and of
    // its last inline string "is", and whether it holds a formula "f".
    struct Cell
    {
        QStringView ref;
        QStringView type;
        QStringView style;
        bool hasValue = false;
        QString value;
        bool hasInline = false;
        QString inlineText;
        bool hasFormula = false;
    };
    // The elements of a worksheet in order, by their local names: the
    // "ref" of "dimension", the "r" of "row", and each cell when it ends.
    // row and cell return false to stop.
    struct Handler
    {
        std::function<void(QStringView)> dimension;
        std::function<bool(QStringView)> row;
        std::function<bool(const Cell &)> cell;
    };

    // The shared strings: add takes each item's text in order and returns
    // false to stop.
    explicit MNXlsxScan(std::function<bool(const QString &)> add) : m_add(std::move(add)) { }
    // A worksheet.
    explicit MNXlsxScan(Handler sheet) : m_sheet(std::move(sheet)), m_isSheet(true) { }

    // False once the scan gave up or was stopped.
    bool feed(QByteArrayView bytes);
    // The end of the part: true when all of it was read as a whole document.
    bool finish();
    bool gaveUp() const { return m_state == State::GaveUp; }
    bool stopped() const { return m_state == State::Stopped; }

private:
    enum class State { Start, Prolog, Inside, After, GaveUp, Stopped };

    void run(bool final);

    std::function<bool(const QString &)> m_add;
    Handler m_sheet;
    bool m_isSheet = false;
    State m_state = State::Start;
    // The bytes not yet read: what a read left of a name, a reference, an
    // item or a cell, and the next read's.
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    // The open elements around the items or cells, by their qualified names.
    std::vector<std::string> m_open;
    std::vector<std::string_view> m_itemOpen;
    std::string m_text;
    Cell m_cell;
};
