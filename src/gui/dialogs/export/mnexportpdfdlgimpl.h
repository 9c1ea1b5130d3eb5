// The page of a PDF export: a named paper size with its orientation, or a
// custom width and height in millimetres or inches. On OK it remembers the
// choice and turns the given printer into a PDF printer of that page.
#pragma once

#include "mndialog.h"

#include <QPageSize>

#include <memory>

class QPrinter;

namespace Ui {
class MNExportPDFDlg;
}

class MNExportPDFDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // A sheet whose size is known (stationery). units 2 shows inches.
    MNExportPDFDlgImpl(QWidget *parent, double widthMm, double heightMm, int units,
                       QPrinter *printer);
    // Content without a size of its own: the last choice, else defaultSize;
    // orientation 1 is landscape.
    MNExportPDFDlgImpl(QWidget *parent, int orientation, const QPageSize &defaultSize, int units,
                       QPrinter *printer);
    ~MNExportPDFDlgImpl() override;

    QString helpTopic() const override;

    static QPageSize::PageSizeId pageSizeForIndex(int index);
    static int indexForPageSize(const QPageSize &size);

    Ui::MNExportPDFDlg *ui() const { return m_ui.get(); }

public slots:
    void accept() override;

protected slots:
    void pageSizeChanged();
    void unitsChanged();

private:
    void finishSetup();

    std::unique_ptr<Ui::MNExportPDFDlg> m_ui;
    int m_units = 0;
    QPrinter *m_printer = nullptr;
};
