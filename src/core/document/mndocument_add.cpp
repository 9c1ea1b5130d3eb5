// Adding plan elements, one more seat, and the default names of new tables
// and seat rows.
#include "mndocument.h"

#include "mncontact.h"
#include "mnfiles.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QPointF>

#include <functional>

namespace {

// The count first names the pattern makes that nobody has yet, each taken by
// the ones before it; the pattern itself when it holds neither placeholder.
// normal gives the form in which names count as the same.
QStringList nextFreeNames(const QString &pattern, const QString &numberField,
                          const QString &letterField, int count, QSet<QString> &taken,
                          const std::function<QString(const QString &)> &normal)
{
    // The number placeholder wins when the pattern holds both; the letter one then stays in the
    // name as plain text. A placeholder must be written in its exact case to be recognised here,
    // while the replacement in the loop ignores case and changes every occurrence of the chosen
    // field.
    QString field;
    bool letters = false;
    if (pattern.contains(numberField, Qt::CaseSensitive)) {
        field = numberField;
    } else if (pattern.contains(letterField, Qt::CaseSensitive)) {
        field = letterField;
        letters = true;
    } else {
        // Without a placeholder no other name can be made, so the same text comes back count times
        // and taken is neither consulted nor changed. The list constructor takes a size, which is
        // why a negative count is raised to 0.
        return QStringList(qMax(0, count), pattern);
    }
    QStringList names;
    // Names are only added on the way, so a number found taken stays taken:
    // every n is tried once, at most once more than the names taken.
    for (int n = 1; names.size() < count; ++n) {
        // Each try starts again from the pattern, since replace changes the string in place and
        // would leave no placeholder for the next number. With "Table {next_table_num}" and "table
        // 1" already taken, n = 1 is passed over and n = 2 gives "Table 2".
        QString candidate = pattern;
        candidate.replace(field, letters ? numberToLetters(n) : QString::number(n),
                          Qt::CaseInsensitive);
        // Only the key goes through normal; the returned name keeps the letter case and spaces of
        // the pattern.
        const QString key = normal(candidate);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        names.append(candidate);
    }
    return names;
}

} // namespace

MNGroup *MNDocument::addGroup(const QString &id, const MNGroupContact &contact, const QString &name,
                              const QString &notes)
{
    auto *group = new MNGroup(id, contact.singleLined(), singleLine(name), notes);
    m_groups.append(group);
    // The name index is told once the group is in m_groups and before the signals go out, so a
    // directly connected slot meets the list and the index in step.
    groupNameIndexAdded(*this, group);
    emit eventNewGroup(group);
    emit eventModified();
    return group;
}

MNGuest *MNDocument::addGuest(const QString &id, bool anonymous, const QString &displayName,
                              const QString &title, const QString &firstName,
                              const QString &lastName, const QString &suffix, const QString &meal,
                              int gender, int age, bool locked, const QString &notes,
                              const MNPixmap &picture, bool vip, int rsvp, const QString &special,
                              const MNGuestContact &contact, const MNCustomValues &customValues,
                              MNGroup *group, bool rescore)
{
    // A null picture becomes a null pointer and is not put among the guest pictures. Otherwise the
    // guest gets the pointer that addGuestPicture returns, not the caller's object.
    MNPixmap *stored = picture.isNull() ? nullptr : addGuestPicture(picture);
    return createGuest(id, anonymous, displayName, title, firstName, lastName, suffix, meal, gender,
                       age, locked, notes, stored, vip, rsvp, special, contact, customValues, group,
                       rescore);
}

MNGuest *MNDocument::addGuestWithPictureIndex(
        const QString &id, bool anonymous, const QString &displayName, const QString &title,
        const QString &firstName, const QString &lastName, const QString &suffix,
        const QString &meal, int gender, int age, bool locked, const QString &notes,
        int pictureIndex, bool vip, int rsvp, const QString &special, const MNGuestContact &contact,
        const MNCustomValues &customValues, MNGroup *group, bool rescore)
{
    // An index outside the list, such as -1, means a guest without a picture; the guest is still
    // created. addFloorPlanImageWithPictureIndex differs here: it creates nothing for a bad index.
    MNPixmap *stored = pictureIndex >= 0 && pictureIndex < m_guestPictures.size()
            ? m_guestPictures.at(pictureIndex)
            : nullptr;
    return createGuest(id, anonymous, displayName, title, firstName, lastName, suffix, meal, gender,
                       age, locked, notes, stored, vip, rsvp, special, contact, customValues, group,
                       rescore);
}

MNGuest *MNDocument::createGuest(const QString &id, bool anonymous, const QString &displayName,
                                 const QString &title, const QString &firstName,
                                 const QString &lastName, const QString &suffix,
                                 const QString &meal, int gender, int age, bool locked,
                                 const QString &notes, MNPixmap *picture, bool vip, int rsvp,
                                 const QString &special, const MNGuestContact &contact,
                                 const MNCustomValues &customValues, MNGroup *group, bool rescore)
{
    // One value per field of the plan, whatever the caller gave.
    MNCustomValues values;
    // The loop runs over the plan's fields and not over the caller's values, so a value for a
    // field the plan doesn't have is dropped, and a field the caller left out gets its default.
    // as_const keeps the range loop from detaching the shared list.
    for (const MNCustomGuestField &field : std::as_const(m_customFields)) {
        values.setValue(field,
                        customValues.contains(field) ? singleLineValue(customValues.value(field))
                                                     : field.defaultValue());
    }
    // The names, meal, special and contact texts are reduced to single lines here, so both public
    // ways of adding a guest get the same treatment. Notes are passed on as given.
    auto *guest = new MNGuest(id, anonymous, singleLine(displayName), singleLine(title),
                              singleLine(firstName), singleLine(lastName), singleLine(suffix),
                              singleLine(meal), gender, age, locked, notes, picture, vip, rsvp,
                              singleLine(special), contact.singleLined(), values);
    m_guests.append(guest);
    // The link has two sides, the group's list of guests and the guest's own group pointer, and
    // both must be set together. A null group leaves the guest without one.
    if (group) {
        group->appendGuest(guest);
        guest->setGroup(group);
    }
    // Scoring comes after the guest is listed and linked to its group, and before the signals, so
    // that directly connected slots run with the scores already updated. With rescore false the
    // scores are left alone, which lets a caller add many guests and score once at the end.
    if (rescore)
        this->rescore();
    emit eventNewGuest(guest);
    emit eventModified();
    return guest;
}

MNTable *MNDocument::addTable(const QString &id, int shape, const QString &name, int seatsAcross,
                              int seatsDown, int seatsAcross2, int seatsDown2,
                              const QList<MNSection> &sections, const QPointF &position, double z,
                              const QString &notes, bool vipTable, bool autoSize, double sizeAcross,
                              double sizeDown, int angle, bool usesCustomSeatNumbers,
                              const QStringList &customSeatNumbers, int seatsNumberedFrom,
                              bool seatsNumberedClockwise, bool numberSeatsBySection,
                              bool spaceSeatsEvenly, const MNGradient &colour, int end1Curve,
                              int end2Curve)
{
    auto *table = new MNTable(id, shape, singleLine(name), seatsAcross, seatsDown, seatsAcross2,
                              seatsDown2, sections, position, z, notes, vipTable, autoSize,
                              sizeAcross, sizeDown, angle, usesCustomSeatNumbers, customSeatNumbers,
                              seatsNumberedFrom, seatsNumberedClockwise, numberSeatsBySection,
                              spaceSeatsEvenly, colour, end1Curve, end2Curve);
    // The score data is kept beside the table, keyed by its pointer, with one vector for each
    // seat: a table of 8 seats starts with 8 empty vectors. insertSeat relies on this entry and
    // lengthens it when the table grows.
    m_seatScoreVectors.insert(table,
                              QList<MNSeatScoreVector>(table->seatCount(), MNSeatScoreVector {}));
    m_tableScores.insert(table, 0);
    m_tables.append(table);
    // The cache is cleared after the table list has changed and before the signals, so a slot that
    // asks for table data during the signal doesn't get what was cached for the old list.
    clearTableCache();
    emit eventNewTable(table);
    emit eventModified();
    return table;
}

void MNDocument::addTables(const QList<MNTable *> &tables)
{
    // This is a snapshot taken before the loop, used for quick lookups; it doesn't grow as tables
    // are added. The second set, taken, catches a table that appears twice in the argument. With B
    // already in the plan, the list A, null, A, B adds only A.
    const QSet<const MNTable *> own(m_tables.cbegin(), m_tables.cend());
    QSet<const MNTable *> taken;
    for (MNTable *table : tables) {
        if (!table || own.contains(table) || taken.contains(table))
            continue;
        taken.insert(table);
        // These tables were built by the caller, so the name gets here the single-line form that
        // addTable gives before construction.
        table->setName(singleLine(table->name()));
        m_seatScoreVectors.insert(
                table, QList<MNSeatScoreVector>(table->seatCount(), MNSeatScoreVector {}));
        m_tableScores.insert(table, 0);
        m_tables.append(table);
    }
    // If every entry was skipped the plan is unchanged, so it must not be reported as modified.
    if (taken.isEmpty())
        return;
    clearTableCache();
    // One refresh stands for the whole batch; eventNewTable is not emitted for these tables.
    emit eventRefresh();
    emit eventModified();
}

MNShape *MNDocument::addShape(const QString &id, int kind, const QString &name,
                              const QPointF &position, double z, const QString &notes, double width,
                              double height, int angle, const QFont &font, const QColor &fontColour,
                              const MNGradient &inside, const QColor &outline)
{
    auto *shape = new MNShape(id, kind, name, position, z, notes, width, height, angle, font,
                              fontColour, inside, outline);
    // The shape is listed before the signals, so a directly connected slot already finds it in the
    // plan. Texts, walls and images follow the same order.
    m_shapes.append(shape);
    emit eventNewShape(shape);
    emit eventModified();
    return shape;
}

MNText *MNDocument::addText(const QString &id, const QString &text, const QPointF &position,
                            double z, int angle, const QFont &font, const QColor &colour)
{
    // The text is handed on unchanged, without the singleLine step that table names go through, so
    // line breaks in it are not removed here.
    auto *item = new MNText(id, text, position, z, angle, font, colour);
    m_texts.append(item);
    emit eventNewText(item);
    emit eventModified();
    return item;
}

MNWall *MNDocument::addWall(const QString &id, const QPointF &position,
                            const QList<QPointF> &points, double thickness, const QColor &colour,
                            double z)
{
    auto *wall = new MNWall(id, position, points, thickness, colour, z);
    m_walls.append(wall);
    emit eventNewWall(wall);
    emit eventModified();
    return wall;
}

MNFloorPlanImage *MNDocument::addFloorPlanImage(const QString &id, const MNPixmap &picture,
                                                const QPointF &position, double z,
                                                const QString &notes, bool keepAspect, double width,
                                                double height, int angle)
{
    // A null picture still makes an image item, only with a null picture pointer; nothing is added
    // to the image pictures then.
    MNPixmap *stored = picture.isNull() ? nullptr : addImagePicture(picture);
    return createFloorPlanImage(id, stored, position, z, notes, keepAspect, width, height, angle);
}

MNFloorPlanImage *MNDocument::addFloorPlanImageWithPictureIndex(const QString &id, int pictureIndex,
                                                                const QPointF &position, double z,
                                                                const QString &notes,
                                                                bool keepAspect, double width,
                                                                double height, int angle)
{
    // An index outside the list adds nothing and emits nothing, so callers must be ready for a
    // null result.
    if (pictureIndex < 0 || pictureIndex >= m_imagePictures.size())
        return nullptr;
    return createFloorPlanImage(id, m_imagePictures.at(pictureIndex), position, z, notes,
                                keepAspect, width, height, angle);
}

MNFloorPlanImage *MNDocument::createFloorPlanImage(const QString &id, MNPixmap *picture,
                                                   const QPointF &position, double z,
                                                   const QString &notes, bool keepAspect,
                                                   double width, double height, int angle)
{
    // Both public ways of adding an image end here. The item receives the pointer to the stored
    // picture, so two items made with the same index share one MNPixmap.
    auto *image =
            new MNFloorPlanImage(id, picture, position, z, notes, keepAspect, width, height, angle);
    m_floorPlanImages.append(image);
    emit eventNewImage(image);
    emit eventModified();
    return image;
}

MNPixmap *MNDocument::findFloorPlanImagePixmap(const QPixmap &picture) const
{
    // Only the pictures of floor plan images are searched, not those of guests.
    return findIdenticalPixmap(picture, m_imagePictures);
}

bool MNDocument::insertSeat(MNTable *table, int seatIndex, bool rescore)
{
    // seatIndex must name an existing seat: with 8 seats 0 to 7 are accepted and 8 is refused. A
    // table without seats therefore can't get its first one here. On refusal nothing changes and
    // no signal is sent.
    if (!table || !m_tables.contains(table) || seatIndex < 0 || seatIndex >= table->seatCount())
        return false;
    table->insertSeat(seatIndex);
    // The list must stay as long as the table has seats. The loop compares with the new seat count
    // instead of adding a single vector, so it holds however many seats the table gained. It only
    // restores the length: the empty vectors go at the end, and no existing values are moved.
    QList<MNSeatScoreVector> &vectors = m_seatScoreVectors[table];
    while (vectors.size() < table->seatCount())
        vectors.append(MNSeatScoreVector {});
    if (rescore)
        this->rescore();
    // The table stays: it is changed, not deleted and made again.
    emit eventEditTables({ table });
    emit eventModified();
    return true;
}

QString MNDocument::nextTableName() const
{
    // A count of 1 gives exactly one name, with or without a placeholder in the pattern, so
    // value(0) finds it.
    return nextTableNames(1).value(0);
}

QStringList MNDocument::nextTableNames(int count, const QStringList &taken) const
{
    const QString pattern = userSettings() ? userSettings()->newTableName()
                                           : QStringLiteral("Table {next_table_num}");
    // Names count as the same trimmed and in any letter case; seat rows too.
    const auto normal = [](const QString &name) { return name.trimmed().toLower(); };
    // The set is a local copy that nextFreeNames may add to. It joins the names in the plan with
    // those in the taken argument, which lets a caller reserve names not yet given to a table.
    QSet<QString> names;
    names.reserve(m_tables.size() + taken.size() + qMax(0, count));
    for (const MNTable *table : m_tables)
        names.insert(normal(table->name()));
    for (const QString &name : taken)
        names.insert(normal(name));
    // With the default pattern, tables named "Table 1" and " TABLE 2 " and a count of 2, the
    // result is "Table 3" and "Table 4".
    return nextFreeNames(pattern, QStringLiteral("{next_table_num}"),
                         QStringLiteral("{next_table_letter}"), count, names, normal);
}

QString MNDocument::nextSeatRowName() const
{
    return nextSeatRowNames(1).value(0);
}

QStringList MNDocument::nextSeatRowNames(int count, const QStringList &taken) const
{
    const QString pattern =
            userSettings() ? userSettings()->newRowName() : QStringLiteral("Row {next_row_num}");
    // As findSeatRowByName(name, false) compares: any letter case, untrimmed.
    const auto normal = [](const QString &name) { return name.toCaseFolded(); };
    // Tables of every shape block a name, not only seat rows: a round table called "row 1" makes
    // the default pattern start at "Row 2". As nothing is trimmed, "Row 1 " with a space at the
    // end does not block "Row 1".
    QSet<QString> names;
    names.reserve(m_tables.size() + taken.size() + qMax(0, count));
    for (const MNTable *table : m_tables)
        names.insert(normal(table->name()));
    for (const QString &name : taken)
        names.insert(normal(name));
    return nextFreeNames(pattern, QStringLiteral("{next_row_num}"),
                         QStringLiteral("{next_row_letter}"), count, names, normal);
}

MNTable *MNDocument::findSeatRowByName(const QString &name, bool exact) const
{
    for (MNTable *table : m_tables) {
        if (exact) {
            // The exact search accepts seat rows only and needs the same letter case. The first
            // match in list order is returned.
            if (table->shape() == MNTable::SeatRow && table->name() == name)
                return table;
        } else if (table->name().compare(name, Qt::CaseInsensitive) == 0) {
            // The shape is not checked here, so a table of another shape can be returned. That
            // matches nextSeatRowNames, which counts the names of all tables as taken.
            return table;
        }
    }
    return nullptr;
}

MNTable *MNDocument::nextTable(MNTable *table, bool skipTablesWithoutSeats) const
{
    const int start = m_tables.indexOf(table);
    // A table outside the plan has no neighbour. Returning here also ensures that n below is at
    // least 1, as the remainder by n needs.
    if (start < 0)
        return nullptr;
    const int n = m_tables.size();
    // The search wraps round: with 3 tables, the one after index 2 is at index 0.
    int i = (start + 1) % n;
    while (skipTablesWithoutSeats && i != start && m_tables.at(i)->seatCount() == 0)
        i = (i + 1) % n;
    // The loop stops at the starting table at the latest, so it ends even when no table has seats.
    // The result can then be the given table itself, with or without seats, as it also is when it
    // is the only one in the plan.
    return m_tables.at(i);
}

MNTable *MNDocument::previousTable(MNTable *table, bool skipTablesWithoutSeats) const
{
    const int start = m_tables.indexOf(table);
    if (start < 0)
        return nullptr;
    const int n = m_tables.size();
    // Adding n first keeps the value from going negative, since the remainder of a negative number
    // is not positive in C++. With 4 tables and start 0 this gives (0 + 4 - 1) % 4 = 3, the last
    // table.
    int i = (start + n - 1) % n;
    while (skipTablesWithoutSeats && i != start && m_tables.at(i)->seatCount() == 0)
        i = (i + n - 1) % n;
    // As in nextTable, the given table comes back when no other one qualifies.
    return m_tables.at(i);
}
