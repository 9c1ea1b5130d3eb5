// Guests and tables dragged between the panes: the one place that writes and
// reads their drag data.
#pragma once

#include <QByteArray>
#include <QDrag>
#include <QList>
#include <QString>

#include <memory>

class MNDocument;
class MNGuest;
class MNTable;
class QEvent;
class QMimeData;
class QTemporaryDir;

// Drag data names elements by their ids and their places in the lists, behind
// a key of the plan they come from, so a drop only takes effect in that plan
// and finds exactly the elements dragged: by id wherever they stand by then
// (the plan may be opened again while the drag runs), and by id and place
// together where several elements share an id. A guest drag also carries the
// guests' contact cards for drops outside the program.
class MNDrag : public QDrag
{
    Q_OBJECT
public:
    MNDrag(MNDocument *document, const QList<MNGuest *> &guests, QObject *dragSource);
    MNDrag(MNDocument *document, MNTable *table, QObject *dragSource);
    ~MNDrag() override;

    static QString guestMimeType();
    static QString tableMimeType();
    // The plan's identity within this process, and the process's id: two
    // plans, saved or not, and two running copies of the program never share
    // a key. A plan that is reset gets a new one.
    static QString documentKey(const MNDocument *document);

    // Whether the data is a guest or table drag of this plan, whatever it names.
    static bool isFromPlan(const MNDocument *document, const QMimeData *data);
    // The guests of this plan the data names, in the data's order; empty when
    // the data is no guest drag of this plan or names a guest the plan no
    // longer has (or can no longer tell from another of the same id).
    static QList<MNGuest *> draggedGuests(const MNDocument *document, const QMimeData *data);
    // The one table of this plan the data names, or null.
    static MNTable *draggedTables(const MNDocument *document, const QMimeData *data);
    // Why dropped guests cannot take seats: the message for the first guest
    // in the list's order that is locked or, failing that, may hold no seat
    // by its RSVP state; empty when all may be seated. Every pane that seats
    // dropped guests asks this, so all name the same guest.
    static QString seatingRefusal(const QList<MNGuest *> &guests);

    // The bytes handed to the drag under its format.
    QByteArray encodedData() const { return m_data; }
    // The contact file of a guest drag; empty when there is none. It lives in
    // a folder of its own that is removed with the drag.
    QString vCardFilePath() const;
    // Pixel size of the guest count drawn on the drag image.
    static int countFontPixelSize(int count);

private:
    void writeVCardFile(const MNDocument *document, const QList<MNGuest *> &guests);

    QByteArray m_data;
    std::unique_ptr<QTemporaryDir> m_vCardFolder;
    QString m_vCardFile;
};

// Installed on the insert tool bar's buttons: a button pressed and released
// elsewhere (an attempt to drag it) makes the main window explain that tool-bar
// icons cannot be dragged. The button itself behaves as usual.
class MNWarnOnDragEventFilter : public QObject
{
    Q_OBJECT
public:
    // Posted to the main window.
    static const int DragAttemptEvent = 1007;

    explicit MNWarnOnDragEventFilter(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};
