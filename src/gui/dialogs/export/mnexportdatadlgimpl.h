// Guest or group data to a workbook, CSV or delimited text file: which
// records, which fields, the format and the destination, with a preview of
// the first 20 records. OK writes the file and remembers every choice.
#pragma once

#include "mndialog.h"
#include "mnexportdata.h"

#include <QList>
#include <QString>

#include <memory>

class MNDocument;
class QCheckBox;

namespace Ui {
class MNExportDataDlg;
}

class MNExportDataDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // exportFolder: where the default destination lies.
    MNExportDataDlgImpl(QWidget *parent, MNDocument *document, const QString &exportFolder);
    ~MNExportDataDlgImpl() override;

    QString helpTopic() const override;
    // The destination as typed; read by the opener after acceptance.
    QString destination() const;
    Ui::MNExportDataDlg *ui() const { return m_ui.get(); }
    const QList<QCheckBox *> &checkBoxes() const { return m_checkBoxes; }
    const QList<QCheckBox *> &customCheckBoxes() const { return m_customCheckBoxes; }
    // The choice the form shows now.
    MNExportDataChoice currentChoice() const;
    QString checkBoxSettingsKey(const QCheckBox *box) const;

public slots:
    void accept() override;
    bool apply();
    void browseDestination();
    void invertSelection();
    void fieldSeparatorComboChanged();
    void recordSeparatorComboChanged();
    void updatePreview();
    void selectAll();
    void unselectAll();
    void recordPerChanged();
    void filterChanged();
    void changeFormat();
    void reveal(bool show);

private:
    // Sizes the scrolling area of the field check boxes to what they hold.
    void fitFieldsArea();
    void restoreSettings();
    void saveSettings();
    void addCustomFieldCheckBoxes();
    void matchDestinationExtension();
    void setBoxes(const std::function<bool(const QCheckBox *)> &state);

    std::unique_ptr<Ui::MNExportDataDlg> m_ui;
    MNDocument *m_document;
    MNExportDataRecords m_records;
    QList<QCheckBox *> m_checkBoxes;
    QList<QCheckBox *> m_customCheckBoxes;
    // The built-in boxes by field.
    QList<QCheckBox *> m_fieldBoxes;
    QString m_browsedFile;
};
