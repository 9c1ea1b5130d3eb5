// The Guest Property menu's meaning: each entry records a guest property and
// a value, set on every guest selected in the active pane as one undo step,
// or asked for in the Edit Guest Property dialog. Title, suffix, meal,
// special requirement and picture entries are rebuilt as their submenus open;
// the Custom submenu follows the plan's custom fields.
#pragma once

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class MNDocument;
class MNGuest;
class QAction;
class QWidget;

class MNMultiEditGuestProperties : public QObject
{
    Q_OBJECT
public:
    // window parents the dialog; guestPropertyMenu receives the Custom submenu.
    MNMultiEditGuestProperties(QWidget *window, MNDocument *document, QMenu *guestPropertyMenu);
    ~MNMultiEditGuestProperties() override;

    void addChooseAction(QAction *action, int property);
    void addValueAction(QAction *action, int property, const QVariant &value);
    void addYesNoActions(QAction *yes, QAction *no, QAction *choose, int property);
    // Submenus filled each time before they open.
    void setTitleMenu(QMenu *menu);
    void setSuffixMenu(QMenu *menu);
    void setMealMenu(QMenu *menu);
    void setSpecialMenu(QMenu *menu);
    void setImageMenu(QMenu *menu);

    QMenu *customMenu() const { return m_customMenu; }
    // The recorded (property, value) of an action; property -999 for none.
    QPair<int, QVariant> actionValue(QAction *action) const;
    // Sets the value on the guests as one undo step; "..." opens the dialog.
    void applyValue(const QList<MNGuest *> &guests, int property, const QVariant &value);

signals:
    // The Custom submenu was remade (or removed): its old entries are gone.
    void customMenuChanged();

public slots:
    void updateCustomFields();
    void updateMenu(QMenu *menu, int prop, const QStringList &texts);
    void updateTitleMenu();
    void updateSuffixMenu();
    void updateMealMenu();
    void updateSpecialMenu();
    void updateImageMenu();
    void menuSelected();

private:
    QList<MNGuest *> selectedGuests() const;
    void forgetMenuActions(QMenu *menu);
    void record(QAction *action, int property, const QVariant &value);

    QPointer<QWidget> m_window;
    MNDocument *m_document;
    // The window's menus: held, not owned.
    QPointer<QMenu> m_guestPropertyMenu;
    QPointer<QMenu> m_customMenu;
    QPointer<QMenu> m_titleMenu;
    QPointer<QMenu> m_suffixMenu;
    QPointer<QMenu> m_mealMenu;
    QPointer<QMenu> m_specialMenu;
    QPointer<QMenu> m_imageMenu;
    QHash<QAction *, QPair<int, QVariant>> m_actionValues;
};
