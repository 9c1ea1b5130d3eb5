// The dialog that puts a free text on the floor plan ("Insert Text") or
// changes one ("Text Properties"); it applies its changes through the plan.
#pragma once

#include "mndialog.h"
#include "mnlayoutdlghelpers.h"

#include <QFont>

#include <memory>

class MNDocument;
class MNText;
class QPushButton;

namespace Ui {
class MNTextDlg;
}

class MNTextDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // A new text.
    MNTextDlgImpl(QWidget *parent, MNDocument *document);
    // An existing text of the plan.
    MNTextDlgImpl(QWidget *parent, MNDocument *document, MNText *text);
    ~MNTextDlgImpl() override;

    QString helpTopic() const override;
    // The text added by the last apply in insert mode; null before.
    MNText *addedText() const { return m_addedText; }
    QFont chosenFont() const { return m_font; }
    // The font chooser; tests replace it. Returns false when cancelled.
    using FontChooser = MNLayoutDlg::FontChooser;
    static void setFontChooserTestHook(FontChooser chooser);

public slots:
    void accept() override;
    void onChangeFont();
    bool apply();
    void updateButtons();

private:
    void setup();

    std::unique_ptr<Ui::MNTextDlg> m_ui;
    MNDocument *m_document;
    MNText *m_text;
    MNText *m_addedText = nullptr;
    QFont m_font;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_addButton = nullptr;
};
