// Insert > Quick Add Guests...: names typed or pasted one party per line
// (page 0), checked and edited in a list of the guests they give (page 1),
// and added to the open plan in one undo step on OK. The guests are built in
// a scratch plan of the dialog's own until then.
#pragma once

#include "mndialog.h"

#include <memory>

class MNDocument;
class MNGroupsListView;
class QPushButton;

namespace Ui {
class MNQuickInsertGuestsDlg;
}

class MNQuickInsertGuestsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNQuickInsertGuestsDlgImpl(QWidget *parent, MNDocument *document);
    ~MNQuickInsertGuestsDlgImpl() override;

    QString helpTopic() const override;
    // 0 typing, 1 preview.
    void showPage(int page);
    int currentPage() const { return m_page; }

    MNDocument *scratchDocument() const { return m_scratch.get(); }
    MNGroupsListView *guestsView() const { return m_guestsView; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *okButton() const { return m_okButton; }

public slots:
    void accept() override;
    void next();
    void back();
    void updateNextButton();
    void changeTitles();
    void changeSuffixes();

private:
    std::unique_ptr<Ui::MNQuickInsertGuestsDlg> m_ui;
    MNDocument *m_document;
    std::unique_ptr<MNDocument> m_scratch;
    MNGroupsListView *m_guestsView = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    int m_page = 0;
};
