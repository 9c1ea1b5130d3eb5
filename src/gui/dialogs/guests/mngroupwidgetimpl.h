// The group side of a guest entry: name, notes and the contact details every
// member shares, and where the plan has groups, the choice between a new
// group and an existing one. It never touches the plan.
#pragma once

#include "mncontact.h"

#include <QStringList>
#include <QWidget>

class MNGroupMembersSortWidgetImpl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class MNGroupWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNGroupWidgetImpl(QWidget *parent = nullptr);

    void setGroupNames(const QStringList &names);
    MNGroupContact contact() const;
    void setContact(const MNGroupContact &contact);
    void setContactEnabled(bool enabled);
    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

    QLabel *m_groupNewAddLabel;
    QComboBox *m_newAddGroupComboBox;
    QLabel *m_groupNameLabel;
    QLineEdit *m_groupNameEdit;
    QComboBox *m_groupNameCombo;
    QLabel *m_notesLabel;
    QTextEdit *m_groupNotesEdit;
    QLabel *m_orderLabel;
    MNGroupMembersSortWidgetImpl *m_groupMembersOrderWidget;
    QPushButton *m_stampButton;
    QLineEdit *m_address1Edit;
    QLineEdit *m_address2Edit;
    QLineEdit *m_cityEdit;
    QLineEdit *m_stateEdit;
    QLineEdit *m_zipEdit;
    QLineEdit *m_countryEdit;
    QLineEdit *m_workPhoneEdit;
    QLineEdit *m_homePhoneEdit;
    QLineEdit *m_mobileEdit;
    QLineEdit *m_emailEdit;

signals:
    void modified();

public slots:
    void changeCreateAddGroupStatus();
    void setModified();
    void stamp();

private:
    QList<QLineEdit *> contactEdits() const;

    bool m_modified = false;
};
