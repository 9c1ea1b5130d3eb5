/*
 * Stores a header or footer as attributes of one XML element and restores it from them, both
 * methods relying on the same attribute names and on matching defaults for what is left out.
 */
#include "mnheaderfooter.h"

#include "mnxmldocument.h"

void MNHeaderFooter::writeXml(QDomElement &element) const
{
    MNXMLDocument::setAttributeText(element, QStringLiteral("text"), m_text);
    MNXMLDocument::setAttributeText(element, QStringLiteral("size"), m_size);
    // A style flag is written only when set; readXml takes a missing one as false, so both states
    // survive the round trip.
    if (m_bold)
        MNXMLDocument::setAttributeBool(element, QStringLiteral("bold"), true);
    if (m_italic)
        MNXMLDocument::setAttributeBool(element, QStringLiteral("italic"), true);
    if (m_underline)
        MNXMLDocument::setAttributeBool(element, QStringLiteral("underline"), true);
    MNXMLDocument::setAttributeColour(element, QStringLiteral("colour"), m_colour);
}

void MNHeaderFooter::readXml(const QDomElement &element)
{
    m_text = MNXMLDocument::attributeString(element, QStringLiteral("text"));
    // An element without a size reads as the text "0", since the size is held as a string.
    m_size = MNXMLDocument::attributeString(element, QStringLiteral("size"), QStringLiteral("0"));
    m_bold = MNXMLDocument::attributeBool(element, QStringLiteral("bold"), false);
    m_italic = MNXMLDocument::attributeBool(element, QStringLiteral("italic"), false);
    m_underline = MNXMLDocument::attributeBool(element, QStringLiteral("underline"), false);
    m_colour = MNXMLDocument::attributeColour(element, QStringLiteral("colour"), Qt::black);
}
