// The import run without widgets: the grid's rows become guests and groups
// of a scratch plan, with seats and proximities; imported guests are matched
// with and merged into the existing ones; duplicates and issues are gathered
// into the result page's lines and the issues file.
#pragma once

#include "mnguestproperty.h"
#include "mnimportcells.h"
#include "mnimportfields.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

class MNDocument;
class MNGroup;
class MNGuest;
class MNTable;

namespace MNImportMerge {
// Existing guests re-imported.
enum : int { Update = 0, AsDuplicates = 1, SkipReimported = 2 };
// New guests.
enum : int { ImportNew = 0, SkipNew = 1 };
// Existing guests not re-imported.
enum : int { Keep = 0, Delete = 1 };
}

// Issue categories in the order the result page shows them.
enum class MNImportIssue : int {
    DuplicatesImported = 0,
    DuplicatesExisting,
    DuplicatesBetween,
    GroupContacts,
    GuestImages,
    TablesSeats,
    Proximities,
    CustomFields,
    Rows,
    Count
};

struct MNImportRunSettings
{
    // The field chosen for each column (custom field k at
    // firstCustomFieldIndex + k), and the data rows; grid row r is row r-1
    // of rows.
    QList<int> columnFields;
    MNImportCells rows;
    int firstCustomFieldIndex = MNImportField::Count;
    // Selection fields (by name) whose unknown values the user chose to
    // import as the field's default; others leave such a guest without one.
    QStringList selectionDefaultFields;
    bool singleGuestPerRow = false;
    bool groupSameLastName = false;
    int reimportedMerge = MNImportMerge::AsDuplicates;
    int newMerge = MNImportMerge::ImportNew;
    int notReimportedMerge = MNImportMerge::Keep;
    // The plan had guests, so the merge choices and their help are shown.
    bool mergingShown = false;
    // Named in the issues file; relative picture paths start from its folder.
    QString sourceFile;
    // Empty: no issues file is written.
    QString issuesFile;
    // Nameless guests ("Num. guests", "Num. in group") beyond this many in
    // one run are not created.
    int anonymousGuestLimit = 20000;
    // Called with the steps done and the steps in all (each row twice: the
    // row pass, then the proximity pass): at the start, at the end and about
    // every progressInterval milliseconds between, so the window shows how
    // far the run is and stays responsive without handling events per row.
    std::function<void(int done, int total)> progress;
    int progressInterval = 100;
};

class MNImportRun
{
public:
    // existingGuests: the scratch plan's guests before the run.
    MNImportRun(MNDocument &scratch, const QList<MNGuest *> &existingGuests,
                const MNImportRunSettings &settings);

    // Every phase; the scratch plan's signals stay quiet until the end.
    void run();

    // The phases one by one (run calls them in this order).
    void readRows();
    void setProximities();
    void matchAndMerge();
    void findAllDuplicates();
    void giveFreshIds();
    void writeIssuesFile();

    bool isSameGuest(MNGuest *imported, MNGuest *existing) const;
    bool isGuestExcluded(MNGuest *guest) const;
    bool isGroupExcluded(MNGroup *group) const;
    QColor guestColour(MNGuest *guest) const;
    QColor groupColour(MNGroup *group) const;
    // Still in the scratch plan (the update merge deletes re-imported rows).
    bool isGuestAlive(MNGuest *guest) const { return !m_deletedGuests.contains(guest); }
    // "First name='ann' Last name='lee'" or "ID='a1'"; readable for guests
    // the merge deleted.
    QString duplicateKey(MNGuest *guest) const;
    bool hasNoName(MNGuest *guest) const;
    bool allRowsSkipped() const;
    bool isImportedGuest(MNGuest *guest) const { return m_importedKeys.contains(guest); }

    // HTML: the message area's lines (counts, issue sections, log link) and
    // the prompt lines under the lists; every cell text escaped.
    QStringList resultLines() const;
    QStringList promptLines(int struckOutItems, int flaggedItems, int checkBoxes) const;

    const MNImportRunSettings &settings() const { return m_settings; }
    QList<MNGuest *> existingGuests;
    QList<MNGuest *> importedGuests;
    QList<MNGroup *> importedGroups;
    QHash<MNGuest *, MNGuest *> matchedImportedGuests;
    QHash<MNGuest *, MNGuest *> matchedExistingGuests;
    bool matchById = false;
    int issueCount = 0;
    // Rows left out by the "Import this row" column.
    int skippedRows = 0;
    // Rows with data but without a name to make a guest of; each is an issue.
    int namelessRows = 0;
    std::array<QStringList, size_t(MNImportIssue::Count)> issues;
    // Change records of the update merge, for the lists' tooltips.
    QHash<QPair<MNGuest *, int>, QString> propertyChanges;
    QHash<MNGuest *, QString> seatChanges;
    QHash<MNGuest *, QString> groupMoves;
    QHash<MNGuest *, QStringList> proximityChanges;
    QSet<MNGuest *> changedPictures;
    QHash<MNGroup *, QStringList> groupChanges;
    // Filled values of existing guests that empty cells clear.
    int clearedValues = 0;
    QSet<MNGuest *> flagged;
    // Guests each row created, by data row (from 0).
    QList<QList<MNGuest *>> rowGuests;

    static QString redText(const QString &text);
    static QStringList issueSection(const QString &heading, const QString &hint,
                                    const QStringList &entries);

private:
    struct GuestKey
    {
        QString id;
        QString firstName;
        QString lastName;
    };
    void logIssue(MNImportIssue category, const QString &text, int row);
    // Reports progress when forced or when the interval has passed.
    void reportProgress(int done, bool force);
    QList<int> columnsOf(int field) const;
    int columnOf(int field) const;
    QString cell(int row, int column) const;
    QStringList cells(int row, const QList<int> &columns, bool singleLine) const;
    void seatGuest(MNGuest *guest, const QString &tableText, const QString &seatText, int row);
    void mergePair(MNGuest *existing, MNGuest *imported);
    QStringList findDuplicates(const QList<MNGuest *> &guests);
    QStringList findCrossDuplicates();

    struct PendingValues
    {
        MNGuestProperty property;
        QMap<QString, QPair<QVariant, QList<MNGuest *>>> byValue;
    };
    // By column, so properties are set in column order.
    QMap<int, PendingValues> m_pendingValues;
    MNDocument &m_plan;
    MNImportRunSettings m_settings;
    QHash<MNGuest *, GuestKey> m_importedKeys;
    QHash<MNGuest *, int> m_guestRows;
    // Imported guests whose row named the seat their matched guest holds, at
    // this table.
    QHash<MNGuest *, MNTable *> m_keepsSeat;
    QSet<MNGuest *> m_deletedGuests;
    QStringList m_fileLines;
    int m_anonymousGuests = 0;
    bool m_anonymousLimitLogged = false;
    QElapsedTimer m_progressClock;
    mutable QSet<MNGroup *> m_importedGroupSet;
};
