// Builds plan elements with defaults and named setters, so a test names only
// what it is about instead of the record's two dozen positional arguments:
//
//     MNPlanBuilder plan(doc);
//     MNGroup *smiths = plan.group(QStringLiteral("Smith"));
//     MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Smith"))
//                            .gender(MNGuest::Female).group(smiths).add();
//     MNTable *top = plan.table(QStringLiteral("Top"), 8).at(500, 500).add();
//
// Nothing is added before add(). Guests default to an adult of undefined
// gender with no RSVP, displayed as "first last"; tables to a round table with
// its seats spaced evenly, numbered clockwise from 1, sized automatically.
// Guests and tables get a new id, as every element the program makes does,
// unless one is given (an empty one too). Nothing rescores unless asked.
#pragma once

#include "mncontact.h"
#include "mncustomvalues.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mntable.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

class MNDocument;
class MNGroup;
class MNGuest;

class MNGuestBuilder
{
public:
    MNGuestBuilder(MNDocument &doc, const QString &first, const QString &last);

    MNGuestBuilder &id(const QString &value)
    {
        m_id = value;
        m_idGiven = true;
        return *this;
    }
    MNGuestBuilder &anonymous(bool value = true)
    {
        m_anonymous = value;
        return *this;
    }
    // Instead of "first last".
    MNGuestBuilder &displayName(const QString &value)
    {
        m_display = value;
        m_ownDisplay = true;
        return *this;
    }
    MNGuestBuilder &title(const QString &value)
    {
        m_title = value;
        return *this;
    }
    MNGuestBuilder &suffix(const QString &value)
    {
        m_suffix = value;
        return *this;
    }
    MNGuestBuilder &meal(const QString &value)
    {
        m_meal = value;
        return *this;
    }
    MNGuestBuilder &gender(int value)
    {
        m_gender = value;
        return *this;
    }
    MNGuestBuilder &age(int value)
    {
        m_age = value;
        return *this;
    }
    MNGuestBuilder &locked(bool value = true)
    {
        m_locked = value;
        return *this;
    }
    MNGuestBuilder &notes(const QString &value)
    {
        m_notes = value;
        return *this;
    }
    MNGuestBuilder &picture(const MNPixmap &value)
    {
        m_picture = value;
        return *this;
    }
    MNGuestBuilder &vip(bool value = true)
    {
        m_vip = value;
        return *this;
    }
    MNGuestBuilder &rsvp(int value)
    {
        m_rsvp = value;
        return *this;
    }
    MNGuestBuilder &special(const QString &value)
    {
        m_special = value;
        return *this;
    }
    MNGuestBuilder &contact(const MNGuestContact &value)
    {
        m_contact = value;
        return *this;
    }
    // value[k] for the plan's field whose id is k (the slot of its values).
    MNGuestBuilder &customValues(const QList<QVariant> &value)
    {
        m_customById = value;
        return *this;
    }
    MNGuestBuilder &customValue(const MNCustomGuestField &field, const QVariant &value)
    {
        m_custom.setValue(field, value);
        return *this;
    }
    MNGuestBuilder &group(MNGroup *value)
    {
        m_group = value;
        return *this;
    }
    MNGuestBuilder &rescore(bool value = true)
    {
        m_rescore = value;
        return *this;
    }

    MNGuest *add() const;

private:
    MNDocument *m_doc;
    QString m_id;
    bool m_idGiven = false;
    bool m_anonymous = false;
    QString m_display;
    bool m_ownDisplay = false;
    QString m_title;
    QString m_first;
    QString m_last;
    QString m_suffix;
    QString m_meal;
    int m_gender = 0;
    int m_age = 0;
    bool m_locked = false;
    QString m_notes;
    MNPixmap m_picture;
    bool m_vip = false;
    int m_rsvp = 0;
    QString m_special;
    MNGuestContact m_contact;
    QList<QVariant> m_customById;
    MNCustomValues m_custom;
    MNGroup *m_group = nullptr;
    bool m_rescore = false;
};

// values[k] for the plan's field whose id is k; values without a field are
// left out.
MNCustomValues customValuesById(const MNDocument &doc, const QList<QVariant> &values);

// Gives the guest values[i] for fields[i], for each value that has a field.
inline void setGuestCustomValues(MNGuest *guest, const QList<MNCustomGuestField> &fields,
                                 const QList<QVariant> &values)
{
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        guest->setCustomValue(fields.at(i), values.at(i));
}

class MNTableBuilder
{
public:
    // A round table with the seats.
    MNTableBuilder(MNDocument &doc, const QString &name, int seats);

    MNTableBuilder &id(const QString &value)
    {
        m_id = value;
        m_idGiven = true;
        return *this;
    }
    MNTableBuilder &shape(int value)
    {
        m_shape = value;
        return *this;
    }
    // The seats along each side, as the record keeps them.
    MNTableBuilder &seats(int across, int down = 0, int across2 = 0, int down2 = 0)
    {
        m_across = across;
        m_down = down;
        m_across2 = across2;
        m_down2 = down2;
        return *this;
    }
    MNTableBuilder &sections(const QList<MNSection> &value)
    {
        m_sections = value;
        return *this;
    }
    MNTableBuilder &at(const QPointF &value)
    {
        m_position = value;
        return *this;
    }
    MNTableBuilder &at(double x, double y) { return at(QPointF(x, y)); }
    MNTableBuilder &z(double value)
    {
        m_z = value;
        return *this;
    }
    MNTableBuilder &notes(const QString &value)
    {
        m_notes = value;
        return *this;
    }
    MNTableBuilder &vip(bool value = true)
    {
        m_vip = value;
        return *this;
    }
    // A fixed size; the table no longer sizes itself.
    MNTableBuilder &size(double across, double down)
    {
        m_autoSize = false;
        m_sizeAcross = across;
        m_sizeDown = down;
        return *this;
    }
    // The size kept with a table that still sizes itself.
    MNTableBuilder &storedSize(double across, double down)
    {
        m_sizeAcross = across;
        m_sizeDown = down;
        return *this;
    }
    MNTableBuilder &autoSize(bool value)
    {
        m_autoSize = value;
        return *this;
    }
    MNTableBuilder &angle(int value)
    {
        m_angle = value;
        return *this;
    }
    MNTableBuilder &customSeatNumbers(const QStringList &value, bool used = true)
    {
        m_customNumbers = value;
        m_usesCustomNumbers = used;
        return *this;
    }
    MNTableBuilder &numberedFrom(int value)
    {
        m_numberedFrom = value;
        return *this;
    }
    MNTableBuilder &clockwise(bool value)
    {
        m_clockwise = value;
        return *this;
    }
    MNTableBuilder &numberBySection(bool value = true)
    {
        m_bySection = value;
        return *this;
    }
    MNTableBuilder &spaceSeatsEvenly(bool value)
    {
        m_spaceEvenly = value;
        return *this;
    }
    MNTableBuilder &colour(const MNGradient &value)
    {
        m_colour = value;
        return *this;
    }
    MNTableBuilder &endCurves(int end1, int end2)
    {
        m_end1Curve = end1;
        m_end2Curve = end2;
        return *this;
    }

    MNTable *add() const;

private:
    MNDocument *m_doc;
    QString m_id;
    bool m_idGiven = false;
    int m_shape = 0;
    QString m_name;
    int m_across = 0;
    int m_down = 0;
    int m_across2 = 0;
    int m_down2 = 0;
    QList<MNSection> m_sections;
    QPointF m_position;
    double m_z = 0.0;
    QString m_notes;
    bool m_vip = false;
    bool m_autoSize = true;
    double m_sizeAcross = 0.0;
    double m_sizeDown = 0.0;
    int m_angle = 0;
    bool m_usesCustomNumbers = false;
    QStringList m_customNumbers;
    int m_numberedFrom = 1;
    bool m_clockwise = true;
    bool m_bySection = false;
    bool m_spaceEvenly = true;
    MNGradient m_colour;
    int m_end1Curve = 0;
    int m_end2Curve = 0;
};

class MNPlanBuilder
{
public:
    explicit MNPlanBuilder(MNDocument &doc) : m_doc(&doc) { }
    explicit MNPlanBuilder(MNDocument *doc) : m_doc(doc) { }

    MNDocument &document() const { return *m_doc; }

    MNGuestBuilder guest(const QString &first, const QString &last = QString()) const
    {
        return MNGuestBuilder(*m_doc, first, last);
    }
    MNTableBuilder table(const QString &name, int seats = 8) const
    {
        return MNTableBuilder(*m_doc, name, seats);
    }
    // Without an id the group takes a fresh one, as every group the program
    // makes does.
    MNGroup *group(const QString &name, const QString &id = QString()) const;

private:
    MNDocument *m_doc;
};
