/*
 * Makes a choice from a property, a field or a list position, and looks it up again in whatever
 * plan is passed later. Nothing of the plan is kept, only a number, so a choice may outlive the
 * plan it was taken from. At most one of the built-in mark and the identity is ever set.
 */
#include "mnpropertychoice.h"

#include "mndocument.h"
#include "mnguestproperty.h"

MNPropertyChoice MNPropertyChoice::builtIn(int id)
{
    MNPropertyChoice choice;
    // Any other id gives the empty choice, the same as a default one.
    if (id < 0 && id != MNGuestProperty::InvalidId) {
        choice.m_builtIn = true;
        choice.m_id = id;
    }
    return choice;
}

MNPropertyChoice MNPropertyChoice::field(const MNCustomGuestField &field)
{
    MNPropertyChoice choice;
    choice.m_identity = field.identity();
    return choice;
}

MNPropertyChoice MNPropertyChoice::of(const MNDocument *plan, const MNGuestProperty &property)
{
    if (!property.isCustom())
        return builtIn(property.id());
    // The id serves only for this look-up; what is remembered is the identity.
    const MNCustomGuestField *custom = plan ? plan->customFieldById(property.id()) : nullptr;
    return custom ? field(*custom) : MNPropertyChoice();
}

MNPropertyChoice MNPropertyChoice::fieldAt(const MNDocument *plan, int position)
{
    if (!plan || position < 0 || position >= plan->customFields().size())
        return MNPropertyChoice();
    return field(plan->customFields().at(position));
}

const MNCustomGuestField *MNPropertyChoice::findField(const MNDocument *plan) const
{
    // Identity 0 stands for no field and is never looked up.
    return plan && m_identity ? plan->customFieldByIdentity(m_identity) : nullptr;
}

int MNPropertyChoice::fieldPosition(const MNDocument *plan) const
{
    return plan && m_identity ? plan->customFieldPositionOfIdentity(m_identity) : -1;
}

const MNGuestProperty *MNPropertyChoice::find(const MNDocument *plan) const
{
    if (m_builtIn)
        return plan ? plan->guestPropertyById(m_id) : nullptr;
    return findField(plan);
}
