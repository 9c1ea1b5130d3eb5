// The column of member widgets of the couple, family and friends dialog:
// start values per kind, one set of choice lists shared by every member, and
// the anonymous flag cascading down the column.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class MNAddDeleteGuestButtonsImpl;
class MNDocument;
class MNGuestWidgetImpl;
class QComboBox;
class QVBoxLayout;

class MNGuestsScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit MNGuestsScrollView(QWidget *parent = nullptr);

    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    void setTitleChoices(const QStringList &choices) { m_titleChoices = choices; }
    void setSuffixChoices(const QStringList &choices) { m_suffixChoices = choices; }
    void setMealChoices(const QStringList &choices) { m_mealChoices = choices; }
    void setSpecialChoices(const QStringList &choices) { m_specialChoices = choices; }
    // Creates or removes members from the bottom until there are count.
    void setNumGuests(int count, MNDocument *document);
    int numGuests() const { return m_members.size(); }
    const QList<MNGuestWidgetImpl *> &members() const { return m_members; }
    QList<QWidget *> focusWidgets() const;
    int buttonsRowHeight() const;
    // Between members, and round them.
    static int spacing() { return 5; }
    MNAddDeleteGuestButtonsImpl *buttonsRow() const;

signals:
    // A request to the owner for a new member count.
    void changedNumGuests(int count);

public slots:
    void addTitleChoice(const QString &title);
    void addSuffixChoice(const QString &suffix);
    void addMealChoice(const QString &meal);
    void addSpecialChoice(const QString &special);
    void addGuest();
    void deleteGuest();

protected slots:
    void onPageDown();
    void onPageUp();

private:
    // The member holding the keyboard focus; -1 when none does.
    int focusedMember() const;
    void offerChoice(QStringList &list, const QString &text,
                     QComboBox *(*combo)(MNGuestWidgetImpl *));
    void applyStartValues(MNGuestWidgetImpl *member, int position);

    int m_kind = 3;
    QStringList m_titleChoices;
    QStringList m_suffixChoices;
    QStringList m_mealChoices;
    QStringList m_specialChoices;
    QList<MNGuestWidgetImpl *> m_members;
    QPointer<MNAddDeleteGuestButtonsImpl> m_buttons;
    QWidget *m_content;
    QVBoxLayout *m_layout;
};
