// The view of the Table Plan pane over the one-table scene it owns for the
// whole run: Alt+Up and Alt+Down step round the seats, fitting shows the
// whole table with its legend, and a selection handed over from another
// pane switches to the table concerned.
#pragma once

#include "mngraphicsview.h"

class MNKorvelGraphicsScene;

class MNKorvelGraphicsView : public MNGraphicsView
{
    Q_OBJECT
public:
    MNKorvelGraphicsView(QWidget *parent, MNDocument *document);
    ~MNKorvelGraphicsView() override;

    MNKorvelGraphicsScene *korvelScene() const { return m_korvelScene; }

    void zoomToFit() override;
    // One table a page; the table of the last page printed stays shown.
    void print() override;
    bool canPrint() const override;
    bool canRotate() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;
    QString viewName() const override { return QStringLiteral("table_plan"); }
    void clearView() override;

protected:
    QString emptyHint() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    MNKorvelGraphicsView(QWidget *parent, MNDocument *document, MNKorvelGraphicsScene *scene);
    void makeActive();

    MNKorvelGraphicsScene *m_korvelScene;
    // Another table came while the pane was hidden: it is fitted once the
    // pane has its final size.
    bool m_fitWhenShown = true;
};
