// The validator of the guest name fields: drops leading blanks and, when
// asked, starts each word with a capital.
#pragma once

#include <QValidator>

class MNNameValidator : public QValidator
{
    Q_OBJECT
public:
    MNNameValidator(QObject *parent, bool capitalise);

    void fixup(QString &text) const override;
    // Always acceptable; the text is fixed up as it is typed.
    State validate(QString &text, int &position) const override;

private:
    bool m_capitalise;
};
