// The page picker beside the print preview: the page map with arrows round
// it and "Page %1 of %2". Shown only for printouts of more than one page.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class MNPreviewNavigatorWidget;
}

class MNPreviewNavigatorWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNPreviewNavigatorWidgetImpl(QWidget *parent = nullptr);
    ~MNPreviewNavigatorWidgetImpl() override;

    int currentPage() const;
    int pageCount() const;
    void setBackgroundColour(const QColor &colour);
    // A new page count; the current page stays within it. Emits nothing.
    void setPageGrid(int across, int down, double aspect);

signals:
    void currentPageChanged(int page);

protected slots:
    void upClicked();
    void downClicked();
    void leftClicked();
    void rightClicked();

private slots:
    void clickedOnPage(int page);

private:
    void updateArrows();
    void updatePageText();

    std::unique_ptr<Ui::MNPreviewNavigatorWidget> m_ui;
};
