// A guest property a window remembers (the field a chart, a colouring, a
// sort level or a name order shows): a built-in property by its id, a custom
// field by its identity, never by where it stands in a list or by its name.
// So the choice stays on its field through moves, renames, deletes of other
// fields, undo, redo and import; a field since deleted is found no more and
// the window falls back to its default.
#pragma once

#include <QtGlobal>

class MNCustomGuestField;
class MNDocument;
class MNGuestProperty;

class MNPropertyChoice
{
public:
    // Nothing chosen.
    MNPropertyChoice() = default;
    // A built-in property (a negative id of the registry).
    static MNPropertyChoice builtIn(int id);
    static MNPropertyChoice field(const MNCustomGuestField &field);
    // A property as the plan lists it now: a custom field is looked up by its
    // id to take its identity; none when the plan has no such field.
    static MNPropertyChoice of(const MNDocument *plan, const MNGuestProperty &property);
    // The field standing at this position of the plan's list now, as read
    // from a saved position; none outside the list.
    static MNPropertyChoice fieldAt(const MNDocument *plan, int position);

    bool isNone() const { return !m_builtIn && m_identity == 0; }
    bool isBuiltIn() const { return m_builtIn; }
    bool isField() const { return m_identity != 0; }
    int builtInId() const { return m_builtIn ? m_id : 0; }
    quint64 fieldIdentity() const { return m_identity; }

    // The field in the plan now; null for a built-in choice, none, or a field
    // the plan no longer has.
    const MNCustomGuestField *findField(const MNDocument *plan) const;
    // Where the field stands in the plan's list now; -1 when it is none.
    int fieldPosition(const MNDocument *plan) const;
    // The registry's entry or the plan's field; null when it is gone.
    const MNGuestProperty *find(const MNDocument *plan) const;
    // Whether the plan still has it (always for a built-in property).
    bool isIn(const MNDocument *plan) const { return find(plan) != nullptr; }

    bool operator==(const MNPropertyChoice &other) const
    {
        return m_builtIn == other.m_builtIn && m_id == other.m_id
            && m_identity == other.m_identity;
    }
    bool operator!=(const MNPropertyChoice &other) const { return !(*this == other); }

private:
    bool m_builtIn = false;
    int m_id = 0;
    quint64 m_identity = 0;
};
