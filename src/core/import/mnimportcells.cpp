/*
 * Keeps an import grid as one row-major list of spans, each an offset and a length into m_text or
 * into the source, so that moving cells about leaves their characters alone. Texts enter through
 * store, which picks the buffer, and leave through view. Replaced and removed texts are only
 * counted in m_unused until store calls compact. Outside a change under way, m_spans holds m_rows
 * times m_columns entries; the builder, which gathers rows of uneven width, brings this about in
 * take.
 */
#include "mnimportcells.h"

#include "mnmemory.h"

#include <algorithm>

QStringView MNImportCells::view(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    // Row 2, column 1 of a 4-column grid is span 2 * 4 + 1 = 9. The cast comes before the product
    // so that it cannot overflow int.
    const Span span = m_spans.at(qsizetype(row) * m_columns + column);
    if (span.offset & SourceBit)
        return QStringView(m_source).mid(span.offset & ~SourceBit, span.length);
    return QStringView(m_text).mid(span.offset, span.length);
}

QStringList MNImportCells::row(int row) const
{
    QStringList texts;
    if (row < 0 || row >= m_rows)
        return texts;
    texts.reserve(m_columns);
    for (int column = 0; column < m_columns; ++column)
        texts.append(text(row, column));
    return texts;
}

bool MNImportCells::isBlankRow(int row) const
{
    // view gives an empty text outside the cells, so a row out of range, like a grid without
    // columns, counts as blank.
    for (int column = 0; column < m_columns; ++column) {
        if (!view(row, column).trimmed().isEmpty())
            return false;
    }
    return true;
}

int MNImportCells::markFilledCells(int column, QBitArray &marks, int offset) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    int count = 0;
    const Span *span = m_spans.constData() + column;
    for (int row = 0; row < m_rows; ++row, span += m_columns) {
        if (span->length == 0 || view(row, column).trimmed().isEmpty())
            continue;
        // The caller's array must already reach row + offset. Bits are only set, so marks left
        // from another column stay.
        marks.setBit(row + offset);
        ++count;
    }
    return count;
}

void MNImportCells::reserve(qsizetype characters, qsizetype cells)
{
    m_text.reserve(m_text.size() + characters);
    reserveLarge(m_spans, cells);
}

MNImportCells::Span MNImportCells::store(QStringView text)
{
    if (text.isEmpty())
        return {};
    // A text taken from the source or another cell is shared, not copied.
    const QChar *source = m_source.constData();
    // The test is by address: an equal text held elsewhere does not qualify. The top bit tells the
    // two buffers apart, which leaves 31 bits for the offset, so a longer source is not shared.
    if (m_source.size() < qsizetype(SourceBit) && text.data() >= source
        && text.data() + text.size() <= source + m_source.size())
        return { quint32(text.data() - source) | SourceBit, quint32(text.size()) };
    const QChar *begin = m_text.constData();
    if (text.data() >= begin && text.data() + text.size() <= begin + m_text.size())
        return { quint32(text.data() - begin), quint32(text.size()) };
    constexpr qsizetype limit = qsizetype(SourceBit) - 1;
    // Compacts when the text would pass the limit, or when more than 1,048,576 characters are
    // unused and they make up over half the buffer; small edits thus do not each pay for a full
    // copy.
    if (m_text.size() + text.size() > limit
        || (m_unused > (qsizetype(1) << 20) && m_unused > m_text.size() / 2))
        compact();
    // Still too long after compacting: the cell becomes empty, as a larger offset would run into
    // SourceBit.
    if (m_text.size() + text.size() > limit)
        return {};
    const Span span { quint32(m_text.size()), quint32(text.size()) };
    m_text.append(text);
    return span;
}

void MNImportCells::compact()
{
    QString text;
    // m_unused is an estimate and may exceed the buffer, so it is capped to keep the reserved size
    // from falling below zero.
    text.reserve(m_text.size() - std::min(m_unused, m_text.size()));
    for (Span &span : m_spans) {
        if (span.length == 0 || (span.offset & SourceBit))
            continue;
        const quint32 offset = quint32(text.size());
        text.append(QStringView(m_text).mid(span.offset, span.length));
        span.offset = offset;
    }
    m_text = std::move(text);
    m_unused = 0;
}

void MNImportCells::appendRow(const QStringList &fields)
{
    QList<QStringView> views;
    views.reserve(fields.size());
    for (const QString &field : fields)
        views.append(field);
    appendRow(views);
}

void MNImportCells::appendRow(const QList<QStringView> &fields)
{
    // Widening comes first: it copies only the m_rows finished rows into the new layout, and spans
    // of this row appended before it would be lost.
    if (fields.size() > m_columns)
        setColumnCount(int(fields.size()));
    for (const QStringView field : fields)
        m_spans.append(store(field));
    // A short row is filled up with empty spans: 2 fields in a 5-column grid add 3.
    m_spans.resize(m_spans.size() + m_columns - fields.size());
    ++m_rows;
}

void MNImportCells::setText(int row, int column, QStringView text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    const qsizetype at = qsizetype(row) * m_columns + column;
    if (!(m_spans.at(at).offset & SourceBit))
        m_unused += m_spans.at(at).length;
    const Span span = store(text);
    m_spans[qsizetype(row) * m_columns + column] = span;
}

void MNImportCells::insertRows(int row, int count)
{
    row = std::clamp(row, 0, m_rows);
    if (count <= 0)
        return;
    m_spans.insert(qsizetype(row) * m_columns, qsizetype(count) * m_columns, Span());
    m_rows += count;
}

void MNImportCells::removeRows(int row, int count)
{
    if (row < 0 || count <= 0 || row >= m_rows)
        return;
    count = std::min(count, m_rows - row);
    const qsizetype first = qsizetype(row) * m_columns;
    const qsizetype cells = qsizetype(count) * m_columns;
    for (qsizetype i = first; i < first + cells; ++i)
        m_unused += m_spans.at(i).length;
    m_spans.remove(first, cells);
    m_rows -= count;
}

void MNImportCells::insertColumns(int column, int count)
{
    column = std::clamp(column, 0, m_columns);
    if (count <= 0)
        return;
    const int columns = m_columns + count;
    // The wider grid is built aside, as spans change place in every row. With 3 columns and 2
    // inserted at 1, column 0 stays and columns 1 and 2 go to 3 and 4; the gap keeps default
    // spans.
    QList<Span> spans(qsizetype(m_rows) * columns);
    for (qsizetype r = 0; r < m_rows; ++r) {
        const Span *from = m_spans.constData() + r * m_columns;
        Span *to = spans.data() + r * columns;
        std::copy(from, from + column, to);
        std::copy(from + column, from + m_columns, to + column + count);
    }
    m_spans = std::move(spans);
    m_columns = columns;
}

void MNImportCells::removeColumns(int column, int count)
{
    if (column < 0 || count <= 0 || column >= m_columns)
        return;
    count = std::min(count, m_columns - column);
    const int columns = m_columns - count;
    QList<Span> spans(qsizetype(m_rows) * columns);
    for (qsizetype r = 0; r < m_rows; ++r) {
        const Span *from = m_spans.constData() + r * m_columns;
        Span *to = spans.data() + r * columns;
        for (int c = column; c < column + count; ++c)
            m_unused += from[c].length;
        std::copy(from, from + column, to);
        std::copy(from + column + count, from + m_columns, to + column);
    }
    m_spans = std::move(spans);
    m_columns = columns;
}

void MNImportCells::setColumnCount(int count)
{
    count = std::max(0, count);
    if (count > m_columns)
        insertColumns(m_columns, count - m_columns);
    else if (count < m_columns)
        removeColumns(count, m_columns - count);
}

MNImportCells MNImportCells::fromRows(const QList<QStringList> &rows, int columnCount)
{
    MNImportCellsBuilder builder;
    for (const QStringList &row : rows)
        builder.appendRow(row);
    return builder.take(columnCount);
}

QList<QStringList> MNImportCells::toRows() const
{
    QList<QStringList> rows;
    rows.reserve(m_rows);
    for (int r = 0; r < m_rows; ++r)
        rows.append(row(r));
    return rows;
}

void MNImportCellsBuilder::reserve(qsizetype characters, qsizetype cells)
{
    m_cells.reserve(characters, cells);
}

void MNImportCellsBuilder::setSource(const QString &text)
{
    // Must come before the rows that view this text: store compares addresses with m_source, and
    // offsets already taken refer to the source set then. The QString copy shares its buffer, so
    // the caller's views point into it.
    m_cells.m_source = text;
}

void MNImportCellsBuilder::appendRow(const QStringList &fields)
{
    reserveLarge(m_cells.m_spans, fields.size());
    for (const QString &field : fields)
        m_cells.m_spans.append(m_cells.store(field));
    endRow(int(fields.size()));
}

void MNImportCellsBuilder::appendRow(const QList<QStringView> &fields)
{
    reserveLarge(m_cells.m_spans, fields.size());
    for (const QStringView field : fields)
        m_cells.m_spans.append(field.isEmpty() ? MNImportCells::Span() : m_cells.store(field));
    endRow(int(fields.size()));
}

// Called after the row's spans are appended, when the size of m_spans is the row's end.
void MNImportCellsBuilder::endRow(int width)
{
    if (m_rows == 0) {
        m_firstWidth = width;
    } else if (m_sameWidths && width != m_firstWidth) {
        // Widths 3, 3, 2: at the third row the ends 3 and 6 are filled in for the rows before it,
        // then 8 is added below.
        m_sameWidths = false;
        reserveLarge(m_rowEnds, m_rows + 1);
        for (qsizetype r = 1; r <= m_rows; ++r)
            m_rowEnds.append(r * m_firstWidth);
    }
    if (!m_sameWidths) {
        reserveLarge(m_rowEnds, 1);
        m_rowEnds.append(m_cells.m_spans.size());
    }
    m_columns = std::max(m_columns, width);
    ++m_rows;
}

qsizetype MNImportCellsBuilder::rowEnd(qsizetype row) const
{
    return m_sameWidths ? (row + 1) * m_firstWidth : m_rowEnds.at(row);
}

MNImportCells MNImportCellsBuilder::take(int columnCount)
{
    // The widths add up to rows * columns only when every row has the full width, so the size
    // alone tells below whether a new layout is needed.
    const int columns = std::max(m_columns, columnCount);
    const qsizetype rows = m_rows;
    MNImportCells cells = std::move(m_cells);
    // Rows already as wide as the grid keep their spans where they are.
    if (cells.m_spans.size() != rows * columns) {
        QList<MNImportCells::Span> spans;
        reserveLarge(spans, rows * columns);
        spans.resize(rows * columns);
        qsizetype start = 0;
        for (qsizetype r = 0; r < rows; ++r) {
            const qsizetype end = rowEnd(r);
            std::copy(cells.m_spans.constData() + start, cells.m_spans.constData() + end,
                      spans.data() + r * columns);
            start = end;
        }
        cells.m_spans = std::move(spans);
    }
    cells.m_rows = int(rows);
    cells.m_columns = columns;
    // The builder is left empty, source included, and can gather another grid.
    m_cells = MNImportCells();
    m_rows = 0;
    m_columns = 0;
    m_firstWidth = 0;
    m_sameWidths = true;
    m_rowEnds.clear();
    return cells;
}
