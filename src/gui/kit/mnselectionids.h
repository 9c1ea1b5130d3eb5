// A pane's selection held by the ids of the plan's elements rather than by
// the objects: undo, redo, an import and a re-read replace every object of
// the plan, and what was selected is found again by its id among the new
// ones. What is gone by then is simply not selected.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class MNDocument;
class MNGraphicalObject;
class MNGroup;
class MNGuest;
class MNTable;

struct MNSelectionIds
{
    enum Kind {
        Guest,
        Group,
        Table,
        // A seat of a table: the table's id and the seat's index.
        Seat,
        // A section of a table: the table's id and the section's index.
        Section,
        // A shape, text, wall or picture of the floor plan.
        FloorObject,
        // The scene's one colour key.
        ColourKey
    };
    struct Entry
    {
        Kind kind = Guest;
        QString id;
        int index = -1;

        bool operator==(const Entry &other) const
        {
            return kind == other.kind && id == other.id && index == other.index;
        }
    };

    // In the order the pane reported them.
    QList<Entry> entries;
    // The row with the keyboard focus, when the pane has one.
    Entry current;
    bool hasCurrent = false;

    bool isEmpty() const { return entries.isEmpty() && !hasCurrent; }
    void add(Kind kind, const QString &id, int index = -1);
};

// The plan's elements by id, each list indexed once when first asked: a
// selection of many guests is looked up in one pass over the plan.
class MNElementsById
{
public:
    explicit MNElementsById(const MNDocument *document) : m_document(document) { }

    MNGuest *guest(const QString &id);
    MNGroup *group(const QString &id);
    MNTable *table(const QString &id);
    // Shapes, texts, walls and pictures.
    MNGraphicalObject *floorObject(const QString &id);

private:
    const MNDocument *m_document;
    QHash<QString, MNGuest *> m_guests;
    QHash<QString, MNGroup *> m_groups;
    QHash<QString, MNTable *> m_tables;
    QHash<QString, MNGraphicalObject *> m_floorObjects;
    bool m_guestsIndexed = false;
    bool m_groupsIndexed = false;
    bool m_tablesIndexed = false;
    bool m_floorObjectsIndexed = false;
};
