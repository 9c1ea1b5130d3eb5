/*
 * Lets the user pick one page of a printout through four arrow buttons or a clickable page map,
 * and shows the choice as text. The label m_navLabel holds the grid and the current page, and this
 * widget asks it for both and keeps no copy. An arrow click becomes a move on the label, whose
 * signal comes back to clickedOnPage; that refreshes text and arrows and passes the page on.
 * setPageGrid refreshes them itself, because the label emits nothing when its grid changes.
 */
#include "mnpreviewnavigatorwidgetimpl.h"

#include "mnprintpages.h"
#include "ui_mnpreviewnavigatorwidget.h"

MNPreviewNavigatorWidgetImpl::MNPreviewNavigatorWidgetImpl(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNPreviewNavigatorWidget>())
{
    m_ui->setupUi(this);
    connect(m_ui->m_navLabel, &MNPreviewNavLabel::currentPageChanged, this,
            &MNPreviewNavigatorWidgetImpl::clickedOnPage);
    connect(m_ui->m_leftButton, &QPushButton::clicked, this,
            &MNPreviewNavigatorWidgetImpl::leftClicked);
    connect(m_ui->m_rightButton, &QPushButton::clicked, this,
            &MNPreviewNavigatorWidgetImpl::rightClicked);
    connect(m_ui->m_upButton, &QPushButton::clicked, this,
            &MNPreviewNavigatorWidgetImpl::upClicked);
    connect(m_ui->m_downButton, &QPushButton::clicked, this,
            &MNPreviewNavigatorWidgetImpl::downClicked);
}

MNPreviewNavigatorWidgetImpl::~MNPreviewNavigatorWidgetImpl() = default;

int MNPreviewNavigatorWidgetImpl::currentPage() const
{
    return m_ui->m_navLabel->currentPage();
}

int MNPreviewNavigatorWidgetImpl::pageCount() const
{
    return m_ui->m_navLabel->pageCount();
}

void MNPreviewNavigatorWidgetImpl::setBackgroundColour(const QColor &colour)
{
    m_ui->m_navLabel->setColour(colour);
}

void MNPreviewNavigatorWidgetImpl::setPageGrid(int across, int down, double aspect)
{
    // With a single column there is nothing beside a page, so 1 across and 3 down shows only the
    // up and down arrows.
    m_ui->m_leftButton->setVisible(across >= 2);
    m_ui->m_rightButton->setVisible(across >= 2);
    m_ui->m_upButton->setVisible(down >= 2);
    m_ui->m_downButton->setVisible(down >= 2);
    m_ui->m_navLabel->setGrid(across, down, aspect);
    updatePageText();
    updateArrows();
}

void MNPreviewNavigatorWidgetImpl::clickedOnPage(int page)
{
    // The label has stored the page before its signal arrives, so both updates read the new value,
    // and a receiver of the signal below finds the widget already up to date.
    updatePageText();
    updateArrows();
    emit currentPageChanged(page);
}

void MNPreviewNavigatorWidgetImpl::upClicked()
{
    m_ui->m_navLabel->moveUp();
}

void MNPreviewNavigatorWidgetImpl::downClicked()
{
    m_ui->m_navLabel->moveDown();
}

void MNPreviewNavigatorWidgetImpl::leftClicked()
{
    m_ui->m_navLabel->moveLeft();
}

void MNPreviewNavigatorWidgetImpl::rightClicked()
{
    m_ui->m_navLabel->moveRight();
}

void MNPreviewNavigatorWidgetImpl::updateArrows()
{
    const MNPrintPages::Moves moves = MNPrintPages::possibleMoves(
            currentPage(), m_ui->m_navLabel->across(), m_ui->m_navLabel->down());
    m_ui->m_leftButton->setEnabled(moves.left);
    m_ui->m_rightButton->setEnabled(moves.right);
    m_ui->m_upButton->setEnabled(moves.up);
    m_ui->m_downButton->setEnabled(moves.down);
}

void MNPreviewNavigatorWidgetImpl::updatePageText()
{
    m_ui->m_textLabel->setText(tr("Page %1 of %2").arg(currentPage()).arg(pageCount()));
}
