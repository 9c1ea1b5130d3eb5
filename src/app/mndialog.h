// Base of the program's modal dialogs: help on F1, close on Ctrl+W, a size that
// fits the screen, and a question before changes are thrown away.
#pragma once

#include <QDialog>
#include <QObject>

class MNStyleHelper;

class MNDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MNDialog(QWidget *parent = nullptr, bool modal = true,
                      Qt::WindowFlags f = Qt::WindowFlags());
    ~MNDialog() override;

    // Finishes the set-up once the form is built; caps the size to the screen
    // and, when asked, attaches a style helper.
    void setupDialog(bool withStyleHelper);
    bool isSetUp() const { return m_setUp; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The help topic of the dialog; empty when it has none.
    virtual QString helpPage() const;

public slots:
    void reject() override;
    void help();

private:
    MNStyleHelper *m_styleHelper = nullptr;
    bool m_setUp = false;
    bool m_modified = false;
};

// Looks after the appearance of the dialog or tool window that owns it.
class MNStyleHelper : public QObject
{
    Q_OBJECT
public:
    explicit MNStyleHelper(QWidget *widget);
    ~MNStyleHelper() override;
};
