/*
 * Describes guest attributes by type and id, and lets a plan's own fields add allowed values, a
 * weighting and proximity levels between values. A guest's value is turned into an index by
 * valueIndexOf, and affinity looks up the level for two such indexes. The levels sit in a square
 * matrix that is made only when a first level other than neutral is set; until then every pair is
 * neutral. The matrix remembers the size it was laid out with, because a cell's position depends
 * on it, so a change in the number of values calls for a rebuild.
 */
#include "mnguestproperty.h"

#include "mnguest.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Has to stay equal to MNGuest::Neutral, as the levels use the same codes.
constexpr int Neutral = 2;

quint64 newFieldIdentity()
{
    // Atomic, so fields made on different threads still get different numbers. Counting starts at
    // 1.
    static std::atomic<quint64> last { 0 };
    return ++last;
}

// Indexed by the Type codes 0 to 5, so the order must follow the enum. The texts are also what
// guestPropertyTypeFromName matches, so they are not translated.
const char *const TypeNames[] = { "Yes/No", "Text", "Number", "Currency", "Selection", "Tags" };

} // namespace

MNGuestProperty::MNGuestProperty() = default;

MNGuestProperty::MNGuestProperty(const QString &name, int id, int type)
    : m_type(type), m_name(name), m_id(id)
{
}

MNGuestProperty::MNGuestProperty(const MNGuestProperty &other) = default;
MNGuestProperty &MNGuestProperty::operator=(const MNGuestProperty &other) = default;
MNGuestProperty::~MNGuestProperty() = default;

QString MNGuestProperty::typeName() const
{
    return guestPropertyTypeName(m_type);
}

bool MNGuestProperty::hasTypedValues() const
{
    switch (m_type) {
    case YesNo:
    case Number:
    case Currency:
    case Selection:
    case Tags:
        return true;
    default:
        return false;
    }
}

int MNGuestProperty::valueKind() const
{
    // Goes by id, as only these built-in properties have a kind; custom fields override this and
    // go by type.
    switch (m_id) {
    case GroupId:
        return 2;
    case MealId:
    case GenderId:
        return 1;
    default:
        return 0;
    }
}

QString guestPropertyTypeName(int type)
{
    // Keeps the index inside TypeNames; Undefined, code 6, has no entry there.
    if (type < 0 || type > MNGuestProperty::Tags)
        return QStringLiteral("Undefined");
    return QString::fromLatin1(TypeNames[type]);
}

int guestPropertyTypeFromName(const QString &name)
{
    for (int type = 0; type <= MNGuestProperty::Tags; ++type) {
        if (name == QLatin1String(TypeNames[type]))
            return type;
    }
    return MNGuestProperty::Undefined;
}

QList<MNGuestProperty> &guestPropertyRegistry()
{
    // Entries are held by value, so a custom field added here would be cut down to its base part.
    static QList<MNGuestProperty> registry;
    return registry;
}

MNCustomGuestField::MNCustomGuestField(int type, const QString &name,
                                       const QStringList &allowedValues,
                                       const QVariant &defaultValue, const QString &notes,
                                       double weighting, int index)
    : MNGuestProperty(name, index, type),
      m_allowedValues(allowedValues),
      m_defaultValue(defaultValue),
      m_notes(notes),
      m_weighting(weighting),
      m_identity(newFieldIdentity())
{
}

// Written out because the matrix is uniquely owned and needs a deep copy; changing levels in the
// copy leaves the source alone. The identity is carried over, not drawn anew.
MNCustomGuestField::MNCustomGuestField(const MNCustomGuestField &other)
    : MNGuestProperty(other),
      m_allowedValues(other.m_allowedValues),
      m_defaultValue(other.m_defaultValue),
      m_notes(other.m_notes),
      m_weighting(other.m_weighting),
      m_identity(other.m_identity)
{
    copyMatrixFrom(other);
}

MNCustomGuestField &MNCustomGuestField::operator=(const MNCustomGuestField &other)
{
    // Needed because copyMatrixFrom drops this field's matrix first, so self-assignment would lose
    // the levels.
    if (this == &other)
        return *this;
    MNGuestProperty::operator=(other);
    m_allowedValues = other.m_allowedValues;
    m_defaultValue = other.m_defaultValue;
    m_notes = other.m_notes;
    m_weighting = other.m_weighting;
    m_identity = other.m_identity;
    copyMatrixFrom(other);
    return *this;
}

MNCustomGuestField::~MNCustomGuestField() = default;

void MNCustomGuestField::copyMatrixFrom(const MNCustomGuestField &other)
{
    m_affinities.reset();
    m_matrixSize = 0;
    if (!other.m_affinities)
        return;
    // Widened before multiplying, so the product is not limited to the range of int.
    const size_t cells = size_t(other.m_matrixSize) * size_t(other.m_matrixSize);
    m_affinities.reset(new int[cells]);
    std::copy(other.m_affinities.get(), other.m_affinities.get() + cells, m_affinities.get());
    m_matrixSize = other.m_matrixSize;
}

// A matrix for this field's value count whose used entries take source's
// levels, so pairs source does not know are neutral. source may be this field.
void MNCustomGuestField::rebuildMatrix(const MNCustomGuestField &source)
{
    const int n = valueCount();
    // Filled apart from the current matrix, so when source is this field its old levels can still
    // be read. Cells move with the size: pair {0, 2} is at 0 + 2 * 3 = 6 for three values and at 0
    // + 2 * 4 = 8 for four.
    std::unique_ptr<int[]> matrix(new int[size_t(n) * size_t(n)]);
    std::fill(matrix.get(), matrix.get() + size_t(n) * size_t(n), Neutral);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i <= j; ++i)
            matrix[matrixPosition(i, j, n)] = source.affinity(i, j);
    }
    m_affinities = std::move(matrix);
    m_matrixSize = n;
}

// Unlike the base comparison, this ignores the id, so a field that only moved in the list still
// equals its former self.
bool MNCustomGuestField::operator==(const MNCustomGuestField &other) const
{
    if (type() != other.type() || name() != other.name() || m_notes != other.m_notes)
        return false;
    if (type() == Selection
        && (m_allowedValues != other.m_allowedValues || m_defaultValue != other.m_defaultValue))
        return false;
    if (supportsAffinities()) {
        // Weightings within 0.01 count as equal: 1.0 and 1.005 do, 1.0 and 1.02 do not.
        if (std::fabs(m_weighting - other.m_weighting) > 0.01)
            return false;
        if (hasAffinityMatrix() != other.hasAffinityMatrix())
            return false;
    }
    return true;
}

bool MNCustomGuestField::hasTypedValues() const
{
    // The range 0 to 5 takes in Text, which the base version leaves out.
    return type() >= YesNo && type() <= Tags;
}

int MNCustomGuestField::valueKind() const
{
    switch (type()) {
    case YesNo:
    case Selection:
        return 1;
    case Tags:
        return 2;
    default:
        return 0;
    }
}

QString MNCustomGuestField::description() const
{
    if (m_notes.isEmpty())
        return QCoreApplication::translate("MNCustomGuestField", "Custom field");
    return m_notes;
}

void MNCustomGuestField::appendAllowedValue(const QString &value)
{
    // Must come before the rebuild, which sizes the matrix by the new value count. Known pairs
    // keep their levels, and pairs with the new value start neutral.
    m_allowedValues.append(value);
    if (m_affinities)
        rebuildMatrix(*this);
}

int MNCustomGuestField::valueCount() const
{
    switch (type()) {
    case YesNo:
        return 2;
    case Selection:
        return int(m_allowedValues.size());
    default:
        return 0;
    }
}

// The guest must not be null. The result for a Selection is not checked against the allowed
// values; affinity answers neutral for an index outside its matrix.
int MNCustomGuestField::valueIndexOf(const MNGuest *guest) const
{
    const QVariant value = guest->customValue(*this);
    switch (type()) {
    case YesNo:
        // Read plans hold "0" or "1": read straight, as the variant's own
        // conversion reads them (the score asks for every pair of neighbours).
        if (value.typeId() == QMetaType::QString) {
            // The cast is valid only because the type was checked just before, and the reference
            // lasts as long as value does.
            const QString &text = *static_cast<const QString *>(value.constData());
            if (text.size() == 1 && (text.front() == u'0' || text.front() == u'1'))
                return text.front() == u'1' ? 1 : 0;
        }
        // A guest without a value counts as no, index 0.
        return value.toBool() ? 1 : 0;
    case Selection:
        // Read plans hold the index as text: read straight, as the variant's
        // own conversion would, without its look-up (the score asks for every
        // pair of neighbours).
        if (value.typeId() == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(value.constData());
            // The usual form, a few digits, without the general parse.
            if (!text.isEmpty() && text.size() <= 4) {
                // Four digits reach 9999 at most, so int cannot overflow. "12" runs 0, 1, 12. If
                // another character turns up, the sum is thrown away and toInt decides, which
                // reads "-1" as -1 and gives 0 for text that is no number.
                int index = 0;
                bool digits = true;
                for (const QChar c : text) {
                    digits = digits && c >= u'0' && c <= u'9';
                    index = index * 10 + (c.unicode() - u'0');
                }
                if (digits)
                    return index;
            }
            return text.toInt();
        }
        return value.toInt();
    default:
        return -1;
    }
}

int MNCustomGuestField::affinity(int a, int b) const
{
    // Checks against the matrix size rather than valueCount, since that size bounds the cells.
    // This also catches the -1 that valueIndexOf returns for fields without levels.
    if (!m_affinities || a < 0 || b < 0 || a >= m_matrixSize || b >= m_matrixSize)
        return Neutral;
    return m_affinities[matrixPosition(a, b, m_matrixSize)];
}

void MNCustomGuestField::setAffinity(int a, int b, int level)
{
    if (!supportsAffinities() || level < 0 || level > 5)
        return;
    const int n = valueCount();
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    if (!m_affinities) {
        // Neutral is already the answer without a matrix, so none is made for it.
        if (level == Neutral)
            return;
        m_affinities.reset(new int[size_t(n) * size_t(n)]);
        std::fill(m_affinities.get(), m_affinities.get() + size_t(n) * size_t(n), Neutral);
        m_matrixSize = n;
    }
    // With three values, the pair (2, 0) is written to cell 0 + 2 * 3 = 6, where (0, 2) is read
    // too. Setting a level back to neutral keeps the matrix, so hasAffinityMatrix can be true
    // while hasAffinities is false.
    if (a < m_matrixSize && b < m_matrixSize)
        m_affinities[matrixPosition(a, b, m_matrixSize)] = level;
}

void MNCustomGuestField::copyAffinities(const MNCustomGuestField &other)
{
    // Levels this field had are dropped too, so both fields end up neutral throughout.
    if (!other.m_affinities) {
        m_affinities.reset();
        m_matrixSize = 0;
        return;
    }
    rebuildMatrix(other);
}

bool MNCustomGuestField::hasAffinities() const
{
    if (!supportsAffinities() || !m_affinities)
        return false;
    // Counts only values the field has and the matrix covers; the inner loop stays in the used
    // half, i <= j.
    const int n = qMin(valueCount(), m_matrixSize);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i <= j; ++i) {
            if (m_affinities[matrixPosition(i, j, m_matrixSize)] != Neutral)
                return true;
        }
    }
    return false;
}

// Lower-cases the name and turns each character that is neither letter nor digit into one
// underscore, without merging: "Table no. 2" gives "{table_no__2}".
QString MNCustomGuestField::substitutionField() const
{
    QString key = name().toLower();
    for (QChar &c : key) {
        if (!c.isLetter() && !c.isDigit())
            c = QLatin1Char('_');
    }
    return QLatin1Char('{') + key + QLatin1Char('}');
}

QString MNCustomGuestField::multiLineSubstitutionField() const
{
    // Matches just the closing brace, as braces in the name have become underscores: "{diet}"
    // turns into "{diet_multi_line}".
    static const QRegularExpression finalBrace(QStringLiteral("\\}$"));
    QString field = substitutionField();
    field.replace(finalBrace, QStringLiteral("_multi_line}"));
    return field;
}
