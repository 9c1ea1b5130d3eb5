#include "mnstationerydocument.h"

#include "mnpixmap.h"

MNStationeryItem::~MNStationeryItem() = default;

QString MNStationeryItem::text() const
{
    return QString();
}

MNStationeryDocument::MNStationeryDocument() = default;

MNStationeryDocument::MNStationeryDocument(const MNStationeryDocument &other)
{
    *this = other;
}

MNStationeryDocument &MNStationeryDocument::operator=(const MNStationeryDocument &other)
{
    if (this == &other)
        return *this;
    clearItems();
    for (const MNStationeryItem *item : other.m_items)
        m_items.append(item->clone());
    for (const MNPixmap *image : other.m_images)
        m_images.append(new MNPixmap(*image));
    m_source = other.m_source;
    m_sourceImageCount = other.m_sourceImageCount;
    m_itemsPer = other.m_itemsPer;
    m_filter = other.m_filter;
    m_sortBy = other.m_sortBy;
    m_borderColour = other.m_borderColour;
    m_backgroundColour = other.m_backgroundColour;
    return *this;
}

MNStationeryDocument::~MNStationeryDocument()
{
    clearItems();
}

void MNStationeryDocument::clearItems()
{
    while (!m_items.isEmpty())
        delete m_items.takeLast();
    while (!m_images.isEmpty())
        delete m_images.takeLast();
    m_source.reset();
    m_sourceImageCount = 0;
}
