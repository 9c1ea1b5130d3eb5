// The plan document: one guest property set to one value on many guests, with
// everything the change drags along.
#include "mndocument.h"

#include "mncontact.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QSet>
#include <QVariant>

#include <limits>

namespace {

// Picture values besides an index into the picture choices.
constexpr int ChooseFilePicture = -1;
// The largest int is also >= 0, so the branch that reads an index has to exclude it by name.
// Without that, a removal would fail the bounds check there and change nothing.
constexpr int RemovePicture = std::numeric_limits<int>::max();
// Guest pictures are kept small.
constexpr int MaxPictureSize = 128;

// Lists the built-in ids, those below zero, that setGuestsProperty has a case for. The two must
// stay in step: an id accepted here without a case there would fall to the custom field branch,
// which dereferences a field pointer that is null for negative ids.
bool isHandledProperty(int id)
{
    switch (id) {
    case MNGuestProperty::TitleId:
    case MNGuestProperty::FirstNameId:
    case MNGuestProperty::LastNameId:
    case MNGuestProperty::DisplayNameId:
    case MNGuestProperty::GenderId:
    case MNGuestProperty::AgeId:
    case MNGuestProperty::MealId:
    case MNGuestProperty::SpecialId:
    case MNGuestProperty::NotesId:
    case MNGuestProperty::VipId:
    case MNGuestProperty::RsvpId:
    case MNGuestProperty::SuffixId:
    case MNGuestProperty::AnonId:
    case MNGuestProperty::LockedId:
    case MNGuestProperty::PictureId:
    case MNGuestProperty::WorkPhoneId:
    case MNGuestProperty::HomePhoneId:
    case MNGuestProperty::MobileId:
    case MNGuestProperty::EmailId:
        return true;
    default:
        return false;
    }
}

// Properties the display name is made of.
bool isNamePart(int id)
{
    // Every custom field (id >= 0) counts as a name part, so a change to one also brings a display
    // name that follows the default back in line.
    return id >= 0 || id == MNGuestProperty::TitleId || id == MNGuestProperty::FirstNameId
            || id == MNGuestProperty::LastNameId || id == MNGuestProperty::SuffixId;
}

// Stores the text when it differs; true when it did.
template<typename Setter> bool setText(const QString &current, const QString &text, Setter set)
{
    // Equal text never reaches the setter, so a guest that already holds it is not reported as
    // changed. A null and an empty QString compare equal, so clearing an empty field is no change
    // either.
    if (current == text)
        return false;
    set(text);
    return true;
}

// Builds a whole new contact because the guest takes its contact as one value: the part named by
// id gets the text and the other three are copied over.
MNGuestContact withContactField(const MNGuestContact &contact, int id, const QString &text)
{
    return MNGuestContact(id == MNGuestProperty::WorkPhoneId ? text : contact.workPhone(),
                          id == MNGuestProperty::HomePhoneId ? text : contact.homePhone(),
                          id == MNGuestProperty::MobileId ? text : contact.mobilePhone(),
                          id == MNGuestProperty::EmailId ? text : contact.email());
}

// Reads the part that withContactField would replace. Any id other than the three phone ids reads
// the email, so only contact ids may be passed.
QString contactField(const MNGuestContact &contact, int id)
{
    switch (id) {
    case MNGuestProperty::WorkPhoneId:
        return contact.workPhone();
    case MNGuestProperty::HomePhoneId:
        return contact.homePhone();
    case MNGuestProperty::MobileId:
        return contact.mobilePhone();
    default:
        return contact.email();
    }
}

// The picture in the file, at most 128 pixels wide and high; null when the
// file does not load as an image.
MNPixmap pictureFromFile(const QString &path)
{
    if (path.isEmpty())
        return MNPixmap();
    QImage image(path);
    if (image.isNull())
        return MNPixmap();
    // Only the longer side is brought down to 128 and the other follows in proportion: 400 x 200
    // becomes 128 x 64, and 200 x 400 becomes 64 x 128. A square one takes the height branch, and
    // smaller images are not enlarged.
    if (image.width() > MaxPictureSize || image.height() > MaxPictureSize) {
        image = image.width() > image.height()
                ? image.scaledToWidth(MaxPictureSize, Qt::FastTransformation)
                : image.scaledToHeight(MaxPictureSize, Qt::FastTransformation);
    }
    // In Qt, QPixmap belongs to the GUI thread, so this function has to be called there.
    return MNPixmap(QPixmap::fromImage(image), imageNameFromLocation(path), QString());
}

} // namespace

QString MNDocument::guestPictureFileFilter()
{
    return QStringLiteral("%1 (%2);;%3 (*.%4)")
            .arg(tr("Image"), QStringLiteral("*.png *.jpg *.jpeg *.webp *.bmp"), tr("All files"),
                 QStringLiteral("*"));
}

// Works in three stages: the value is checked and prepared once, each guest is then changed and
// noted down, and at the end there is one rescoring at most and one set of events for the whole
// list. A refused value returns in the first stage, before any guest is touched.
void MNDocument::setGuestsProperty(const QList<MNGuest *> &guests, int id, const QVariant &value,
                                   const QString &pictureFile)
{
    // Ids from zero up must name an existing custom field, and negative ones must be in the
    // handled list. The default case in the loop relies on this when it dereferences the field.
    if (id >= 0 ? !customFieldById(id) : !isHandledProperty(id))
        return;

    // A picture is worked out once for the whole list.
    MNPixmap picture;
    // Stays null until a guest really takes the picture, so a call that only removes pictures adds
    // nothing to the store.
    MNPixmap *storedPicture = nullptr;
    // Neither an index nor one of the two special values. It stays at -2 when the value is the
    // picture itself, so the removal test in the loop does not match.
    int pictureValue = -2;
    // A choice (from the list or the picture itself) that matches a guest's
    // own default picture takes the guest's own picture away.
    bool pictureChosen = false;
    if (id == MNGuestProperty::PictureId && value.metaType() == QMetaType::fromType<MNPixmap>()) {
        // The picture itself, as a menu entry holds it: an index into the
        // choices would name another picture once the store changed.
        picture = value.value<MNPixmap>();
        // An empty picture is refused and does not count as a removal, which has to be asked for
        // with RemovePicture.
        if (picture.isNull())
            return;
        pictureChosen = true;
    } else if (id == MNGuestProperty::PictureId) {
        bool ok = false;
        pictureValue = value.toInt(&ok);
        // Without this test a value that is no number would be read as 0 and pick the first
        // choice.
        if (!ok)
            return;
        // pictureChosen stays false for a file, so a loaded picture is stored even when it looks
        // like the guest's default one.
        if (pictureValue == ChooseFilePicture) {
            picture = pictureFromFile(pictureFile);
            if (picture.isNull())
                return;
        } else if (pictureValue >= 0 && pictureValue != RemovePicture) {
            // Valid indexes run from 0 to size - 1: with 5 choices, 4 is the last and 5 returns
            // without a change.
            const QList<MNPixmap> choices = guestImageChoices(true);
            if (pictureValue >= choices.size())
                return;
            picture = choices.at(pictureValue);
            pictureChosen = true;
        } else if (pictureValue != RemovePicture) {
            // Only negative numbers other than -1 get here, such as -2 or -7.
            return;
        }
    }
    // The stored copy, made when the first guest needs it.
    const auto stored = [&]() {
        // The first call stores the picture and later calls return the same pointer, so all guests
        // in the list share one stored copy.
        if (!storedPicture)
            storedPicture = addGuestPicture(picture);
        return storedPicture;
    };

    // Guests of other plans are passed over. A set only pays for longer lists.
    QSet<const MNGuest *> own;
    if (guests.size() > 8)
        own = QSet<const MNGuest *>(m_guests.cbegin(), m_guests.cend());
    const auto isOwn = [&](const MNGuest *guest) {
        // The size test must be the same as the one that fills the set. If they differed, an empty
        // set could be asked and would refuse every guest.
        return guests.size() > 8 ? own.contains(guest) : m_guests.contains(guest);
    };

    // Notes keep their text as given, while every other text goes through singleLine first.
    const QString text =
            id == MNGuestProperty::NotesId ? value.toString() : singleLine(value.toString());
    const MNCustomGuestField *field = id >= 0 ? customFieldById(id) : nullptr;
    const QVariant customValue = singleLineValue(value);

    QList<MNGuest *> changedGuests;
    // A guest listed twice is handled once. Otherwise the second pass would see the values the
    // first one had just written.
    QSet<const MNGuest *> done;
    QList<MNGroup *> changedGroups;
    QList<MNTable *> unseatedTables;
    // Two levels of rescoring: fullRescore asks for the whole plan, while rescoreTotal asks only
    // for rescoreTables, even when no table lost a guest.
    bool fullRescore = false;
    bool rescoreTotal = false;

    for (MNGuest *guest : guests) {
        // isOwn compares addresses only, so a guest of another plan is passed over without being
        // read.
        if (!guest || done.contains(guest) || !isOwn(guest))
            continue;
        done.insert(guest);

        const bool namePart = isNamePart(id);
        const QString oldDisplayName = namePart ? guest->displayName() : QString();
        // Has to be settled before the switch changes a name part. If the default is first and
        // last name, a guest shown as "Ann Lee" follows it and becomes "Ann Ray" with the new last
        // name, while one shown as "Annie" keeps that name.
        const bool followedPattern = namePart && oldDisplayName == defaultDisplayName(guest);
        bool changed = false;

        switch (id) {
        case MNGuestProperty::TitleId:
            changed = setText(guest->title(), text,
                              [guest](const QString &t) { guest->setTitle(t); });
            break;
        case MNGuestProperty::FirstNameId:
            changed = setText(guest->firstName(), text,
                              [guest](const QString &t) { guest->setFirstName(t); });
            break;
        case MNGuestProperty::LastNameId:
            changed = setText(guest->lastName(false), text,
                              [guest](const QString &t) { guest->setLastName(t); });
            break;
        case MNGuestProperty::DisplayNameId:
            changed = setText(guest->displayName(), text,
                              [guest](const QString &t) { guest->setDisplayName(t); });
            break;
        case MNGuestProperty::SuffixId:
            changed = setText(guest->suffix(), text,
                              [guest](const QString &t) { guest->setSuffix(t); });
            break;
        case MNGuestProperty::MealId:
            changed =
                    setText(guest->meal(), text, [guest](const QString &t) { guest->setMeal(t); });
            break;
        case MNGuestProperty::SpecialId:
            changed = setText(guest->special(), text,
                              [guest](const QString &t) { guest->setSpecial(t); });
            break;
        case MNGuestProperty::NotesId:
            changed = setText(guest->notes(false), text,
                              [guest](const QString &t) { guest->setNotes(t); });
            break;
        case MNGuestProperty::WorkPhoneId:
        case MNGuestProperty::HomePhoneId:
        case MNGuestProperty::MobileId:
        case MNGuestProperty::EmailId:
            changed = setText(contactField(guest->contact(), id), text, [&](const QString &t) {
                guest->setContact(withContactField(guest->contact(), id, t));
            });
            break;
        case MNGuestProperty::GenderId:
        case MNGuestProperty::AgeId: {
            const int before = id == MNGuestProperty::GenderId ? guest->gender() : guest->age();
            if (id == MNGuestProperty::GenderId)
                guest->setGender(value.toInt());
            else
                guest->setAge(value.toInt());
            // Reads the property back instead of comparing with the value, so what the setter made
            // of it decides whether the guest changed.
            changed = (id == MNGuestProperty::GenderId ? guest->gender() : guest->age()) != before;
            // Gender asks for new scores; a change of age alone only leads to the events.
            if (changed && id == MNGuestProperty::GenderId)
                fullRescore = true;
            // A group's kind (couple, family) follows its members' gender and age.
            if (changed && guest->group() && !changedGroups.contains(guest->group()))
                changedGroups << guest->group();
            break;
        }
        case MNGuestProperty::VipId:
            changed = guest->isVip() != value.toBool();
            if (changed) {
                guest->setVip(value.toBool());
                fullRescore = true;
            }
            break;
        case MNGuestProperty::LockedId:
            changed = guest->isLocked() != value.toBool();
            if (changed) {
                guest->setLocked(value.toBool());
                // An unseated guest's penalty depends on it.
                rescoreTotal = true;
            }
            break;
        case MNGuestProperty::RsvpId: {
            const int before = guest->rsvp();
            // Taken before the reply is set, to be compared with the state after it.
            const bool wasAssignable = isAssignableByRsvp(guest);
            guest->setRsvp(value.toInt());
            changed = guest->rsvp() != before;
            if (!changed)
                break;
            const bool assignable = isAssignableByRsvp(guest);
            MNTable *table = nullptr;
            if (!assignable && findGuest(guest, &table) && table) {
                // The lock goes together with the seat, so the guest does not end up locked
                // without one.
                guest->setLocked(false);
                unassignGuest(guest, false, true);
                // A table is added once for each guest taken from it, so it can be in the list
                // several times.
                unseatedTables << table;
            }
            // Crossing this line in either direction changes the total, also for a guest who had
            // no seat. In that case rescoreTables may get an empty list.
            if (assignable != wasAssignable)
                rescoreTotal = true;
            break;
        }
        case MNGuestProperty::AnonId: {
            const bool anonymous = value.toBool();
            changed = guest->isAnon() != anonymous;
            if (!changed)
                break;
            guest->setAnon(anonymous);
            // Turning anonymity on erases the four name parts for good. Turning it off cannot
            // bring them back, so a blank first or last name gets the placeholder word.
            if (anonymous) {
                guest->setTitle(QString());
                guest->setFirstName(QString());
                guest->setLastName(QString());
                guest->setSuffix(QString());
            } else {
                const QString unnamed = tr("unnamed");
                if (guest->firstName().trimmed().isEmpty())
                    guest->setFirstName(unnamed);
                if (guest->lastName(false).trimmed().isEmpty())
                    guest->setLastName(unnamed);
            }
            break;
        }
        case MNGuestProperty::PictureId:
            if (pictureValue == RemovePicture) {
                changed = !guest->hasDefaultPicture();
                if (changed)
                    guest->setPicture(nullptr);
            } else if (pictureChosen && pixmapsMatch(picture, guest->genderAgePicture(), false)) {
                // The default picture of the guest's own gender and age is no
                // picture of its own.
                changed = guest->picture() != nullptr;
                if (changed)
                    guest->setPicture(nullptr);
            } else {
                // The only place that asks for the stored copy. If every guest takes the default
                // branch above, the store does not grow.
                MNPixmap *target = stored();
                changed = guest->picture() != target;
                if (changed)
                    guest->setPicture(target);
            }
            break;
        // One guest of this plan in the list is therefore enough for a full rescoring and the
        // events, even when no stored value differs.
        default:
            // A custom field: the guest counts as changed either way.
            if (guest->customValue(*field) != customValue)
                guest->setCustomValue(*field, customValue);
            changed = true;
            fullRescore = true;
            break;
        }

        // Blank text leaves the guest anonymous. Otherwise the display name is rebuilt whatever it
        // was before, so this branch comes ahead of the followedPattern test.
        if ((id == MNGuestProperty::FirstNameId || id == MNGuestProperty::LastNameId)
            && guest->isAnon() && !text.trimmed().isEmpty()) {
            // Naming an anonymous guest makes it a named one.
            guest->setAnon(false);
            guest->setDisplayName(defaultDisplayName(guest));
            changed = true;
        } else if (followedPattern) {
            // A display name the user wrote differently stays.
            const QString name = defaultDisplayName(guest);
            // A name part the default name does not use gives the same name again, and nothing is
            // set.
            if (name != guest->displayName()) {
                guest->setDisplayName(name);
                changed = true;
            }
        }

        if (changed)
            changedGuests << guest;
    }

    if (changedGuests.isEmpty())
        return;
    // Scores are brought up to date before the events go out, so a directly connected slot that
    // reads them gets the new ones. A full rescoring takes the place of the smaller one.
    if (fullRescore)
        rescore();
    else if (rescoreTotal || !unseatedTables.isEmpty())
        rescoreTables(unseatedTables);
    emit eventEditGuests(changedGuests);
    // Only changes of gender and age put groups in this list; for other properties it goes out
    // empty.
    emit eventEditGroups(changedGroups);
    emit eventModified();
}

// Turns a property into an id for setGuestsProperty. Built-in ids pass straight through, but a
// custom field is looked up by name and the id the property carries is not used.
void MNDocument::setGuestsPropertyByField(const QList<MNGuest *> &guests,
                                          const MNGuestProperty &property, const QVariant &value)
{
    if (property.id() < 0) {
        setGuestsProperty(guests, property.id(), value);
        return;
    }
    // Runs from the end, so the last field wins when names repeat: with "Side", "Diet", "Side" the
    // one at index 2 is set. The signed index lets an empty list start at -1 and skip the loop,
    // and an unknown name changes nothing.
    for (qsizetype i = m_customFields.size() - 1; i >= 0; --i) {
        if (m_customFields.at(i).name() == property.name()) {
            setGuestsProperty(guests, m_customFields.at(i).id(), value);
            return;
        }
    }
}
