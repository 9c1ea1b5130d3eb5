// Enters a couple, a family or a group of friends at once, in one undo step:
// their group, the guests and the proximities wished among them.
#pragma once

#include "mndialog.h"

#include <QStringList>

class MNDocument;
class MNGroupWidgetImpl;
class MNGuestWidgetImpl;
class MNGuestsScrollView;
class MNNoTimerSpinBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

class MNGuestFamilyDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    enum Kind { Couple = 1, Family = 2, Friends = 3 };

    MNGuestFamilyDlgImpl(QWidget *parent, MNDocument *document, int kind);
    ~MNGuestFamilyDlgImpl() override;

    QString helpPage() const override;
    MNGuestsScrollView *column() const { return m_scrollView; }
    MNGroupWidgetImpl *groupWidget() const { return m_groupWidget; }
    MNNoTimerSpinBox *countBox() const { return m_numSpinBox; }

public slots:
    void accept() override;
    bool apply();
    void numGuestsChangedAsynch();
    void numGuestsChanged();
    void changeCreateAddGroupStatus();
    void updateLastName();
    void updateAnon();
    void updateGroupAndDisplayNames();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateNames(MNGuestWidgetImpl *member);
    void updateDisplayName(MNGuestWidgetImpl *member);
    void applyAnon(MNGuestWidgetImpl *member);
    void setDefaultProximities(const QList<class MNGuest *> &guests);

    MNDocument *m_document;
    int m_kind;
    QStringList m_groupNames;
    QTabWidget *m_tabWidget;
    QLabel *m_numSpinBoxLabel;
    MNNoTimerSpinBox *m_numSpinBox;
    MNGuestsScrollView *m_scrollView;
    MNGroupWidgetImpl *m_groupWidget;
    QDialogButtonBox *m_buttonBox;
    QPushButton *m_addButton;
    // The member count waits briefly for more clicks; Add acts on the last.
    QTimer *m_countTimer;
    // No geometry stored yet: the first show makes room for two members.
    bool m_fitTwoMembers = false;
};
