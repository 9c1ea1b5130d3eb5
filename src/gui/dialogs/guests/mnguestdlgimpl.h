// Inserts a guest (into a new or an existing group), edits a guest or edits a
// group, stepping through the plan's guests or groups. Everything it changes
// it changes in apply(), under one undo step.
#pragma once

#include "mndialog.h"

#include <QList>
#include <QStringList>

// Forward declarations are enough here because the dialog holds these types only by pointer. A
// source file that calls into one of them has to include its header itself.
class MNDocument;
class MNGroup;
class MNGroupWidgetImpl;
class MNGuest;
class MNGuestWidgetImpl;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

class MNGuestDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // Insert a guest.
    MNGuestDlgImpl(QWidget *parent, MNDocument *document);
    // Insert a guest into the given group.
    MNGuestDlgImpl(QWidget *parent, MNGroup *group, MNDocument *document);
    // Edit a guest.
    MNGuestDlgImpl(QWidget *parent, MNDocument *document, MNGuest *guest);
    // Edit a group.
    MNGuestDlgImpl(QWidget *parent, MNDocument *document, MNGroup *group);
    ~MNGuestDlgImpl() override;

    QSize sizeHint() const override;
    void clearModified() override;
    QString helpPage() const override;

    // These return the members as they stand. All four start as null, so a caller must be ready
    // for a null result.
    MNGuest *guest() const { return m_guest; }
    MNGroup *group() const { return m_group; }
    MNGuestWidgetImpl *guestWidget() const { return m_guestWidget; }
    MNGroupWidgetImpl *groupWidget() const { return m_groupWidget; }

public slots:
    void accept() override;
    void updateAnon();
    void updateGroupAndDisplayNames();
    bool apply();
    void changeCreateAddGroupStatus();
    void navFirst();
    void navPrev();
    void navNext();
    void navLast();

private:
    // One value for each public constructor. The two constructors that take both a group and a
    // document differ only in argument order: (parent, group, document) inserts a guest into that
    // group, while (parent, document, group) edits the group. Swapped arguments still compile and
    // pick the other behaviour.
    enum class Mode { InsertGuest, InsertIntoGroup, EditGuest, EditGroup };

    void buildForm();
    void setUpInsert();
    void connectNameFields();
    void setUpEditGuest();
    void setUpEditGroup();
    void finishSetUp();
    void setGuest(MNGuest *guest);
    void setGroup(MNGroup *group);
    void loadGroupTab(MNGroup *group);
    void navigate(int step);
    void buildNavigationList();
    void updateNavigationButtons();
    int navigationSize() const;
    int navigationPosition() const;
    bool isInsertMode() const;
    bool confirmNotDuplicate(const MNGuest *except);

    // Unlike the pointers below, m_mode and m_document have no default here, so every constructor
    // has to set both before anything reads them.
    Mode m_mode;
    MNDocument *m_document;
    MNGuest *m_guest = nullptr;
    MNGroup *m_group = nullptr;
    MNGroup *m_givenGroup = nullptr;
    // Both lists hold plain pointers, so they keep neither guests nor groups alive. An entry is
    // usable only as long as the object it points to exists.
    QList<MNGuest *> m_guestNavigation;
    QList<MNGroup *> m_groupNavigation;
    QStringList m_groupNames;

    QTabWidget *m_tabWidget = nullptr;
    QWidget *m_guestTabPage = nullptr;
    QWidget *m_groupTabPage = nullptr;
    MNGuestWidgetImpl *m_guestWidget = nullptr;
    MNGroupWidgetImpl *m_groupWidget = nullptr;
    QLabel *m_assignedTextLabelLabel = nullptr;
    QLabel *m_assignedTextLabel = nullptr;
    QToolButton *m_firstButton = nullptr;
    QToolButton *m_prevButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_lastButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_addButton = nullptr;
};
