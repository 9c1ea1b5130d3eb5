// A list of short texts in one line, separated by commas, with a "..."
// button that opens the list one item a line.
#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

class MNTextListEdit : public QWidget
{
    Q_OBJECT
public:
    MNTextListEdit(QWidget *parent, const QString &text);
    ~MNTextListEdit() override;

    // Setting the text by program emits nothing.
    void setText(const QString &text);
    QString text() const;
    // Read-only without the button when false.
    void setEditable(bool editable);

signals:
    // The user typed, or accepted the list dialog.
    void textEdited(QString text);

protected slots:
    void onEditList();

private:
    QHBoxLayout *m_layout;
    QLineEdit *m_lineEdit;
    QToolButton *m_button;
};
