// Check-In Guests: a settings page, then a page where each scanned or typed
// guest ID checks that guest in (RSVP, notes, details, picture, seat shown on
// the floor plan). Every change goes through the plan with its undo step.
#pragma once

#include "mndialog.h"

#include <QMap>

#include <memory>

class MNDocument;
class MNGuest;
class QPushButton;

namespace Ui {
class MNCheckInDlg;
}

class MNCheckInDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNCheckInDlgImpl(QWidget *parent, MNDocument *document);
    ~MNCheckInDlgImpl() override;

    Ui::MNCheckInDlg *form() const { return m_ui.get(); }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *changeSettingsButton() const { return m_changeSettingsButton; }
    MNGuest *currentGuest() const { return m_currentGuest; }
    bool isCheckInPageShown() const;

    QString helpPage() const override;

    void showMessage(const QString &text);

public slots:
    void accept() override;

protected slots:
    void onStartCheckIn();
    void onShowSettings();
    void onUpdateStatus();
    void onGuestIDChanged();
    void updateDetails();
    void onEditGuest();
    void onClearGuest();
    void onDetailsChanged();
    void onImageChanged();

private:
    void showCheckInPage(bool on);
    void updateStatistics();
    void checkIn(const QString &id);

    MNDocument *m_document;
    std::unique_ptr<Ui::MNCheckInDlg> m_ui;
    QMap<QString, MNGuest *> m_guestsByBarcode;
    MNGuest *m_currentGuest = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_changeSettingsButton = nullptr;
};
