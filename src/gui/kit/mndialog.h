// Base of the program's dialogs: help on F1, close on Ctrl+W and Ctrl+F4, the
// "[*]" marker, a question before changes are thrown away, and a size that
// fits the screen. Help is offered only where it can be shown.
#pragma once

#include <QDialog>
#include <QObject>
#include <QSize>

class MNStyleHelper;
class QPushButton;
class QShortcut;

class MNDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MNDialog(QWidget *parent = nullptr, bool modal = true,
                      Qt::WindowFlags f = Qt::WindowFlags());
    ~MNDialog() override;

    // Finishes the set-up once the form is built: caps the size to the screen
    // unless the dialog can be maximised and, when asked, attaches a style
    // helper.
    virtual void setupDialog(bool useStyleHelper);
    bool isSetUp() const { return m_setUp; }

    virtual bool isModified() const { return m_modified; }
    // Marks the dialog unchanged and makes sure its title has the "[*]"
    // placeholder; called once the dialog has been filled.
    virtual void clearModified();

    // The file name of the dialog's help page; empty when it has none. The
    // base answers helpPage(), the name older dialogs override.
    virtual QString helpTopic() const;
    virtual QString helpPage() const;

    // The Help button of the child button box "m_buttonBox"; null without one.
    QPushButton *helpButton() const;

    // Whether the program can show help at all: through the shell's help
    // window.
    static bool isHelpAvailable();
    // The one rule for help in dialogs: F1 works while help is available, and
    // the Help buttons (the button box's and a child button "m_helpButton")
    // show only while it is and the dialog has a help page. Applied when the
    // dialog is set up and whenever it is shown.
    bool offersHelp() const;

    // The largest size a dialog may take on a screen with this available area.
    static QSize screenCappedSize(const QSize &available);
    // The width a title bar needs to show the whole title beside the window
    // manager's icon and buttons; the dialog is never narrower.
    int titleBarWidth() const;

public slots:
    // A modal run is one command of the plan's history: what its Apply and
    // its OK change is one undo step, or none.
    int exec() override;
    // Closes without saving; asks "Discard changes?" first when modified.
    void reject() override;
    void help();
    // setModified(false) is clearModified().
    virtual void setModified(bool modified = true);
    // Fit the dialog into its screen; true when it was resized.
    bool adjustHeightToScreen();
    bool adjustWidthToScreen();
    // Moves a shown dialog whose frame crosses an edge of its screen's
    // available area back inside it, shrinking it first (down to its
    // minimum size) when it is larger than that area. Done whenever the
    // dialog is shown, moved or resized.
    void keepInsideScreen();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyHelpAvailability();
    void fitTitle();
    void remeasureCombos();

    MNStyleHelper *m_styleHelper = nullptr;
    QShortcut *m_helpShortcut = nullptr;
    bool m_setUp = false;
    bool m_modified = false;
    bool m_keepingInside = false;
};

// Looks after the appearance of the dialog or tool window that owns it.
class MNStyleHelper : public QObject
{
    Q_OBJECT
public:
    explicit MNStyleHelper(QWidget *window);
    ~MNStyleHelper() override;

    QWidget *window() const { return m_window; }

private:
    QWidget *m_window;
};
