// Saved import mappings: what the wizard's first page was set to for one
// kind of source (format, separators, rows to skip, options, the field of
// every column, the custom fields those columns fill), and the mapping file
// that keeps them by name.
#pragma once

#include "mnguestproperty.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class MNImportMapping
{
public:
    MNImportMapping();
    MNImportMapping(const MNImportMapping &other);
    MNImportMapping &operator=(const MNImportMapping &other);
    virtual ~MNImportMapping();

    // Everything but the name: equal mappings do the same thing.
    bool operator==(const MNImportMapping &other) const;
    bool operator!=(const MNImportMapping &other) const { return !(*this == other); }

    // An empty key clears the column.
    void setField(int column, const QString &key);
    // Empty for a column without a field.
    QString field(int column) const;
    // One past the last column with a field.
    int columnCount() const;

    // The field key of each column that has one: a mapping naming column
    // 16,383 alone holds one entry.
    QMap<int, QString> columns;
    QString name;
    int ignoreFirst = 0;
    // "excel_xls", "excel_csv" or "custom".
    QString format;
    QString columnSeparator = QStringLiteral(",");
    QString rowSeparator = QStringLiteral("\n");
    QString textEncoding = QStringLiteral("Automatic");
    bool groupByLastName = false;
    bool singleGuestPerRow = false;
    QList<MNCustomGuestField> customFields;
};

// The built-in mapping's name; it is never written and cannot be saved over.
QString builtInImportMappingName();

// Appends the file's mappings whose names are new to mappings (names
// compared exactly; "custom" never); true when one was appended. A second
// mapping of a name the file has already is read under a name of its own
// ("name (2)"), which problems names. A file
// that cannot be read or parsed (not a regular file, too large, nested too
// deeply), or is of another kind, adds nothing. A mapping asking for more
// than any source needs (a column past a worksheet's last, more Selection
// values or value proximities than a plan may hold) is skipped. problems
// (optional) receives a line for the user per file or mapping not read;
// parsed (optional) is true when the file was read as mappings at all.
bool readImportMappingFile(const QString &path, QList<MNImportMapping> &mappings,
                           QStringList *problems = nullptr, bool *parsed = nullptr);
// Every mapping but the built-in one, written atomically, followed by the
// mappings of the file there that were not read (damaged, or of the
// built-in name), each in the text the file had for it (in UTF-8); false
// with the reason in error when the file could not be written, or when the
// file there cannot be read at all (it is then left as it is).
bool writeImportMappingFile(const QString &path, const QList<MNImportMapping> &mappings,
                            QString *error = nullptr);
// The file as writeImportMappingFile writes it when there is none.
QByteArray importMappingFileBytes(const QList<MNImportMapping> &mappings);

// The saved mappings as the wizard lists them: the built-in one, those of
// the user's file, and those of the program's update file merged into it
// once after each change of that file (the user's own of the same name
// stay). lastUpdate is read and set through the two functions.
QList<MNImportMapping> loadImportMappings(const QString &userFile, const QString &updateFile,
                                          QDateTime lastUpdate,
                                          const std::function<void(const QDateTime &)> &setLastUpdate,
                                          QStringList *problems = nullptr);

// What a column's cells say about a new custom field: the distinct cleaned
// values sorted, the cells left empty by cleaning, the most frequent value,
// and the distinct raw texts in order of appearance.
struct MNColumnValues
{
    QStringList values;
    int emptyCount = 0;
    QString mostFrequent;
    QStringList rawTexts;
};
MNColumnValues collectColumnValues(const QStringList &cells);
// Yes/No only when every text is a whole yes/no/true/false/y/n/t/f/1/0;
// then Number, Currency, Tags (a comma), Selection (2 to 99 values), Text.
int guessCustomFieldType(const QStringList &values, const QStringList &rawTexts);
