// The bar above the Schematic pane: drag-and-drop or edit mode, the guest
// name format, the table order, the table search and, on its second row,
// moving the selected table, the score columns and expanding all tables.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <memory>

class MNFindEdit;
class MNSchematicListView;

namespace Ui {
class MNSchematicViewFilter;
}

class MNSchematicViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNSchematicViewFilterImpl(QWidget *parent, MNSchematicListView *view);
    ~MNSchematicViewFilterImpl() override;

    void setView(MNSchematicListView *view);
    MNSchematicListView *view() const { return m_view; }

    // The name order code and score columns a plan kept; the plan is not
    // marked as changed.
    void setViewState(int nameOrder, bool showScores);
    void clearSearch();
    bool showScores() const;

public slots:
    void setTableUpEnabled(bool enabled);
    void setTableDownEnabled(bool enabled);

protected slots:
    void nameOrderChanged(int index);
    void showScoresChanged(bool show);
    void moveTableUpOrder();
    void moveTableDownOrder();
    void changedMode();
    void reveal(bool revealed);
    void changeTableOrder();
    void search(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The table order button works only while the main window, showing this
    // plan, can run its dialog.
    void updateTableOrderButton();

    std::unique_ptr<Ui::MNSchematicViewFilter> m_ui;
    MNFindEdit *m_findLineEdit = nullptr;
    MNSchematicListView *m_view = nullptr;
    QList<QMetaObject::Connection> m_viewConnections;
};
