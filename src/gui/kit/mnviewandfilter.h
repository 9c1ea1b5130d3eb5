// A page of the main window's pane tab widgets: one pane's view with its
// filter bar (the row of controls above it).
#pragma once

#include "mnview.h"

#include <QSizePolicy>
#include <QVBoxLayout>
#include <QWidget>

class MNDocument;

// What every page answers whatever its view class, so that the main window
// can reach the view of any page it is handed by a tab widget.
class MNViewAndFilterBase : public QWidget
{
public:
    MNView *pageView() const { return m_pageView; }
    QWidget *pageFilter() const { return m_pageFilter; }

protected:
    explicit MNViewAndFilterBase(QWidget *parent) : QWidget(parent) { }

    MNView *m_pageView = nullptr;
    QWidget *m_pageFilter = nullptr;
};

// View takes (parent, plan); Filter takes (parent, view or null) and offers
// setView(view). Both are children of the page.
template<class View, class Filter> class MNViewAndFilter : public MNViewAndFilterBase
{
public:
    using ViewType = View;
    using FilterType = Filter;

    // viewFirst puts the bar below the view; otherwise it stands above it.
    MNViewAndFilter(QWidget *parent, MNDocument *document, bool viewFirst)
        : MNViewAndFilterBase(parent)
    {
        setContentsMargins(6, 0, 6, 6);
        m_layout = new QVBoxLayout;
        m_layout->setContentsMargins(1, 1, 1, 1);
        if (viewFirst) {
            m_view = new View(this, document);
            m_filter = new Filter(this, m_view);
            m_layout->addWidget(m_view);
            m_layout->addWidget(m_filter);
        } else {
            m_filter = new Filter(this, nullptr);
            m_view = new View(this, document);
            m_filter->setView(m_view);
            m_layout->addWidget(m_filter);
            m_layout->addWidget(m_view);
        }
        m_filter->setContentsMargins(0, 0, 0, 0);
        m_view->setContentsMargins(0, 0, 0, 0);
        QSizePolicy viewPolicy = m_view->sizePolicy();
        viewPolicy.setVerticalStretch(1);
        m_view->setSizePolicy(viewPolicy);
        QSizePolicy filterPolicy = m_filter->sizePolicy();
        filterPolicy.setVerticalStretch(0);
        m_filter->setSizePolicy(filterPolicy);
        m_filter->setMinimumHeight(35);
        setLayout(m_layout);

        m_pageView = m_view;
        m_pageFilter = m_filter;
    }

    View *view() const { return m_view; }
    Filter *filter() const { return m_filter; }

private:
    View *m_view = nullptr;
    Filter *m_filter = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
