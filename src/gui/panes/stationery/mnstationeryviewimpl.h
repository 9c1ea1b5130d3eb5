// The Stationery pane: the plan's one stationery design on a design canvas
// and a preview canvas, its insert, align, snap, rotate, mirror, order and
// delete commands, design files, the page layout command and printing.
#pragma once

#include "mnprintable.h"
#include "mnview.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class MNStationeryDocument;
class MNStationeryDrawingItem;
class MNStationeryLabel;
class MNStationeryPropertiesWidget;
class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;

class MNStationeryViewImpl : public QWidget, public MNView, public MNPrintable
{
    Q_OBJECT
public:
    MNStationeryViewImpl(QWidget *parent, MNDocument *document);
    ~MNStationeryViewImpl() override;

    // Marks the plan as needing saving; the design's own flag is set while
    // the design differs from the one opened or saved (false: it is that one
    // now).
    virtual void setModified(bool modified);
    bool isModified() const { return m_modified; }
    QString designName() const { return m_designName; }

    // ---- design files, page layout, printing
    bool openDesign();
    bool saveDesign();
    bool editPageLayout();
    // The steps of openDesign and saveDesign after the file was chosen.
    bool openDesignFile(const QString &path);
    bool saveDesignFile(const QString &path);
    // Tests answer the file dialogs: (save, proposed path, filter) -> path.
    using FileDialogRunner =
            std::function<QString(bool save, const QString &proposal, const QString &filter)>;
    static void setFileDialogRunner(FileDialogRunner runner);
    // The warnings about the printer's paper against the design's page,
    // empty when they agree.
    QStringList pageSizeWarnings(const QPrinter &printer) const;
    // Every page straight onto printer; false when it cannot be painted on.
    bool printPages(QPrinter *printer);
    // The preview shows whole sheets, as printing and the PDF export draw them.
    void showWholePages();

    void updatePreviewControls();
    void refreshAfterLoad();
    void setUnits(int units);
    MNStationeryLabel *designLabel() const { return m_designLabel; }
    MNStationeryLabel *previewLabel() const { return m_previewLabel; }
    MNStationeryPropertiesWidget *propertiesWidget() const { return m_propertiesWidget; }

    // ---- MNView
    void deleteSelection() override;
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override;
    void copyToClipboard() override { }
    void rotateClockwise() override { rotateSelected(true); }
    void rotateAntiClockwise() override { rotateSelected(false); }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override;
    bool canDelete() const override;
    bool canEditProperties() const override { return false; }
    bool canUnassign() const override { return false; }
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    bool hasSelectedGuests() const override { return false; }
    bool canPrint() const override { return true; }
    bool canCopy() const override { return false; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override;
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override;
    void selectAll() override { }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override { }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &,
                       const QList<MNTable *> &, bool) override { }
    bool canSelectAll() const override { return false; }
    QString viewName() const override { return QStringLiteral("stationery"); }
    // A design is content of its own, even in a plan without guests.
    // The design now is the one opened or saved: nothing of it to save.
    void keepDesignAsItIs();
    void clearView() override;

    // ---- MNPrintable
    QBrush backgroundBrush() const override;
    int pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                      int *down) const override;
    double fitScale(int, int) override { return 1.0; }
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                int vAdjust, int page, QPainter *painter) override;
    QRectF printRect() const override;

    // The form's widgets the filter bar sets.
    QSpinBox *m_guidesSpinBox = nullptr;
    QCheckBox *m_cutCheckBox = nullptr;
    QPushButton *m_textButton = nullptr;

public slots:
    void updateOnRefresh();
    void updateSubFields();

protected slots:
    void showGuidesChanged();
    void updateDisplayType();
    void textToggled(bool on);
    void userImageToggled(bool on);
    void guestImageToggled(bool on);
    void youAreHereImageToggled(bool on);
    void colourSpotToggled(bool on);
    void startItemChangedAsynch();
    void startItemChanged();
    void moveSelectedHCentre();
    void moveSelectedVCentre();
    void moveSelectedHSnap();
    void moveSelectedVSnap();
    void displayRecordAsynch();
    void displayRecord();
    void delClicked();
    void mirrorClicked();
    void cutMarksChanged();
    void unsetAdd();
    void selected(MNStationeryDrawingItem *item);

public slots:
    void changedDrawFold(int index);
    void perGuestOrGroupChanged(int index);
    void setBorder(int thickness);
    void setBorderColour(const QColor &colour);
    void setBackgroundColour(const QColor &colour);
    void setFilter(int filter);
    void setSortBy(int sortBy);

protected slots:
    void setToCurrentView();
    void updateOnDocChange();
    void updateOnClear();
    void labelModified();
    void enableSnap();

protected:
    // What a print or export reads (the cards' texts and their count) follows
    // the plan at once; the canvas itself still redraws when shown.
    bool rebuildNow() override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void insertToggled(QPushButton *button, int kind, bool on);
    void rotateSelected(bool clockwise);
    // The rotate buttons: the step, then the turn.
    void rotateClicked(bool clockwise);
    void checkpoint(const QString &label);
    void repaintBoth();
    void refresh();
    void dropStaleTexts();
    // The command buttons and the strip for item (may be null), without
    // taking the Edit menu; takeFocus lets a text panel take the keys.
    void showSelection(MNStationeryDrawingItem *item, bool takeFocus);
    // The strip and the buttons show the design's selected item; after the
    // plan's items were replaced, the item selected before them (by its
    // identity) when the plan still has it.
    void followSelection();
    // The preview boxes' delays: their values go to the design now, or are
    // dropped for a design that replaces it.
    void applyPendingPreviewBoxes();
    void dropPendingPreviewBoxes();
    // The preview keeps to the card it shows (its guest, group or table)
    // while the plan's cards change round it: the page or item holding it.
    int firstShownCard() const;
    void rememberShownCard();
    // The preview and its boxes after a change of the plan.
    void followDocChange();
    void followShownCard();
    // The first card goes into a place the sheet has: a sheet with fewer
    // places (a new layout, another plan) moves it to its last place.
    void keepStartOnTheSheet();
    // Out of sight, with the same plan put back: the preview's boxes and the
    // card shown are brought up to date when the pane is shown. Counting the
    // cards fills in every card's texts, which a hidden pane leaves for then.
    bool deferPreviewWhileHidden();
    bool pageMode() const;
    int recordCount() const;

    QString m_designName;
    bool m_modified = false;
    // The design as it was opened or saved, which the flag above compares
    // with; none after the plan's design was replaced.
    std::unique_ptr<MNStationeryDocument> m_designAsWas;
    // The item to select again once the plan's items have been replaced.
    quint64 m_followIdentity = 0;
    bool m_followPending = false;
    // The id of the first card the preview shows, and the plan's.
    QString m_shownCard;
    QString m_shownCardPlan;
    // The plan was replaced out of sight: the card above is still to be
    // found, and the boxes meanwhile show no other.
    bool m_shownCardToFollow = false;
    // The plan whose design the bar last loaded.
    QString m_loadedPlan;
    bool m_splitterSized = false;

    QTabWidget *m_tabWidget = nullptr;
    QSplitter *m_splitter = nullptr;
    MNStationeryLabel *m_designLabel = nullptr;
    MNStationeryLabel *m_previewLabel = nullptr;
    MNStationeryPropertiesWidget *m_propertiesWidget = nullptr;
    QPushButton *m_userImageButton = nullptr;
    QPushButton *m_guestImageButton = nullptr;
    QPushButton *m_colourSpotButton = nullptr;
    QPushButton *m_youAreHereImageButton = nullptr;
    QPushButton *m_hCentreButton = nullptr;
    QPushButton *m_vCentreButton = nullptr;
    QPushButton *m_hSnapButton = nullptr;
    QPushButton *m_vSnapButton = nullptr;
    QPushButton *m_rotateClockwiseButton = nullptr;
    QPushButton *m_rotateAntiClockwiseButton = nullptr;
    QPushButton *m_moveBackButton = nullptr;
    QPushButton *m_mirrorButton = nullptr;
    QPushButton *m_delButton = nullptr;
    QComboBox *m_displayComboBox = nullptr;
    QSpinBox *m_displayForSpinBox = nullptr;
    QSpinBox *m_startItemSpinBox = nullptr;
    // The 100 ms delays of the preview boxes: one restartable timer each,
    // owned by the pane, so a burst of changes applies once.
    QTimer *m_startItemTimer = nullptr;
    QTimer *m_displayRecordTimer = nullptr;
};
