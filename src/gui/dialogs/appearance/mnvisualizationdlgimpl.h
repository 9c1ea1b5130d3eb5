// The Visualization Colours dialog: one or two colours for each value of a
// guest property (gender, meal, group, custom fields). Edits collect in a
// copy of the plan's table, which Apply and OK hand back whole.
#pragma once

#include "mndialog.h"
#include "mnvisualizationcolours.h"

class MNColourButton;
class MNDocument;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

class MNVisualizationDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // property is shown first; empty shows the one edited last.
    MNVisualizationDlgImpl(QWidget *parent, MNDocument *document, const QString &property);
    ~MNVisualizationDlgImpl() override;

    QString helpPage() const override;
    QString currentProperty() const;
    const MNVisualizationColours &workingColours() const { return m_working; }
    // The colour button of a row and column; null outside the table.
    MNColourButton *colourButton(int row, int column) const;

public slots:
    void accept() override;
    void apply();
    void onFieldComboChanged();
    void onNumColoursSpinBoxChanged();
    void onColourChanged();
    void onRestoreDefault();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRows();
    void showNumColours();
    // The rows' colours into the working table, so switching the property
    // or the number of colours keeps what was chosen.
    void keepRows();

    MNDocument *m_document;
    MNVisualizationColours m_working;
    // The property the rows show.
    QString m_rowsProperty;
    QComboBox *m_fieldComboBox;
    QSpinBox *m_numColoursSpinBox;
    QTableWidget *m_tableWidget;
    QPushButton *m_defaultButton;
    QDialogButtonBox *m_buttonBox;
};
