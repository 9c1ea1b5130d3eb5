/*
 * Constructors that store what they are given; the field view also looks up its field's name.
 */
#include "mnplaceholderview.h"

#include "mndocument.h"

MNPlaceholderView::MNPlaceholderView(QWidget *parent, MNDocument *document)
    : QWidget(parent), MNView(document)
{
}

MNPlaceholderFilter::MNPlaceholderFilter(QWidget *parent, MNView *view)
    : QWidget(parent), m_view(view)
{
}

MNPlaceholderFieldView::MNPlaceholderFieldView(QWidget *parent, MNDocument *document,
                                               int fieldIndex)
    : QWidget(parent), m_document(document), m_fieldIndex(fieldIndex)
{
    // The name stays unset without a document or for an index outside the plan's fields.
    if (document && fieldIndex >= 0 && fieldIndex < document->customFields().size())
        m_fieldName = document->customField(fieldIndex).name();
}
