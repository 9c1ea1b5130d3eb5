// The find-and-replace dialog: text replaced in chosen properties of every
// guest, group and table, with a dry run shown 750 ms after the last edit.
#pragma once

#include "mndialog.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QTimer>

class MNDocument;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class MNReplaceDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNReplaceDlgImpl(QWidget *parent, MNDocument *document);
    ~MNReplaceDlgImpl() override;

    QString helpPage() const override;
    void updatePreview();
    QTimer *previewTimer() { return &m_timer; }

    QComboBox *m_replaceTypeComboBox;
    QLineEdit *m_replaceEdit;
    QCheckBox *m_caseSensitiveCheckBox;
    QLineEdit *m_withEdit;
    QGroupBox *m_guestsGroupBox;
    QCheckBox *m_guestTitleCheckBox;
    QCheckBox *m_guestFirstNameCheckBox;
    QCheckBox *m_guestLastNameCheckBox;
    QCheckBox *m_guestSuffixCheckBox;
    QCheckBox *m_guestDisplayNameCheckBox;
    QCheckBox *m_guestMealCheckBox;
    QCheckBox *m_guestSpecialCheckBox;
    QCheckBox *m_guestContactCheckBox;
    QCheckBox *m_guestNotesCheckBox;
    QGroupBox *m_groupsGroupBox;
    QCheckBox *m_groupNameCheckBox;
    QCheckBox *m_groupContactCheckBox;
    QCheckBox *m_groupNotesCheckBox;
    QGroupBox *m_tablesGroupBox;
    QCheckBox *m_tableNameCheckBox;
    QCheckBox *m_tableNotesCheckBox;
    QLabel *m_messageLabel;
    QPlainTextEdit *m_previewText;
    QDialogButtonBox *m_buttonBox;

public slots:
    bool apply();
    void onReplaceTypeChanged();
    void onChange();
    void onTimeOut();
    void accept() override;

private:
    int runReplace(bool apply, int &guests, int &groups, int &tables, QMap<QString, int> &changes);
    void showChanges(const QString &title, const QMap<QString, int> &changes);
    int replaceMode() const;
    // The checks of the inputs; on a problem shows it in red, disables OK
    // and Apply, and answers false.
    bool checkInputs();
    void enableCommit(bool enable);

    MNDocument *m_document;
    QList<QCheckBox *> m_propertyBoxes;
    QList<QCheckBox *> m_customBoxes;
    QHash<QCheckBox *, int> m_customFieldOfBox;
    QTimer m_timer;
};
