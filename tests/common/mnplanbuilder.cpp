/*
 * Collects values in the setters and turns them into one addGuest, addTable or addGroup call on
 * the document. Ids, display names and custom values are worked out only in add(), from the
 * document as it is then. The builders keep a bare pointer to the document, so it must outlive
 * them.
 */
#include "mnplanbuilder.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnobject.h"

MNGuestBuilder::MNGuestBuilder(MNDocument &doc, const QString &first, const QString &last)
    : m_doc(&doc), m_first(first), m_last(last)
{
}

MNGuest *MNGuestBuilder::add() const
{
    // The flag decides, not an empty m_display, so a test can ask for an empty display name.
    // Trimming drops the space a missing part leaves: "Ann" and "" join to "Ann " and become
    // "Ann".
    const QString display = m_ownDisplay
            ? m_display
            : QStringList({ m_first, m_last }).join(QLatin1Char(' ')).trimmed();
    // Values by id go in first, so a customValue() for the same field wins. One for a field the
    // document lacks is not copied.
    MNCustomValues values = customValuesById(*m_doc, m_customById);
    for (const MNCustomGuestField &field : m_doc->customFields()) {
        if (m_custom.contains(field))
            values.setValue(field, m_custom.value(field));
    }
    return m_doc->addGuest(m_idGiven ? m_id : newObjectId(), m_anonymous, display, m_title,
                           m_first, m_last, m_suffix, m_meal, m_gender, m_age, m_locked, m_notes,
                           m_picture, m_vip, m_rsvp, m_special, m_contact, values, m_group,
                           m_rescore);
}

MNCustomValues customValuesById(const MNDocument &doc, const QList<QVariant> &values)
{
    MNCustomValues result;
    for (int id = 0; id < values.size(); ++id) {
        if (const MNCustomGuestField *field = doc.customFieldById(id))
            result.setValue(*field, values.at(id));
    }
    return result;
}

MNTableBuilder::MNTableBuilder(MNDocument &doc, const QString &name, int seats)
    : m_doc(&doc), m_shape(MNTable::Circular), m_name(name), m_across(seats)
{
}

MNTable *MNTableBuilder::add() const
{
    return m_doc->addTable(m_idGiven ? m_id : newObjectId(), m_shape, m_name, m_across, m_down,
                           m_across2, m_down2, m_sections, m_position, m_z, m_notes, m_vip,
                           m_autoSize, m_sizeAcross, m_sizeDown, m_angle, m_usesCustomNumbers,
                           m_customNumbers, m_numberedFrom, m_clockwise, m_bySection, m_spaceEvenly,
                           m_colour, m_end1Curve, m_end2Curve);
}

MNGroup *MNPlanBuilder::group(const QString &name, const QString &id) const
{
    // Unlike id() on the builders, an empty id here asks for a new one.
    return m_doc->addGroup(id.isEmpty() ? newObjectId() : id, MNGroupContact(), name, QString());
}
