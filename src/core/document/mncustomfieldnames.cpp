/*
 * Carries an edit of the custom field list over to the texts and settings that name those fields.
 * followCustomFieldEdit reads the old list from the document, so it has to run before the new list
 * is set there. Stationery texts and seat labels share one token scan and differ in the rename
 * rule handed to it. Each rule reads a token against the old list, finds the same identity in the
 * new one, and offers a new name only if that name reads back as the same field.
 */
#include "mncustomfieldnames.h"

#include "mnbracetokens.h"
#include "mncheckin.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"

#include <functional>
#include <optional>

namespace {

using TokenRename = std::function<std::optional<QString>(QStringView token)>;

// The text with every "{token}" that rename answers for written anew.
QString renameFieldTokens(const QString &text, const TokenRename &rename)
{
    // The answer replaces the token together with its braces, so the braces are put back here. No
    // answer leaves the token as it stands.
    return replaceBraceTokens(text, [&rename](QStringView token) -> std::optional<QString> {
        if (const std::optional<QString> renamed = rename(token))
            return QLatin1Char('{') + *renamed + QLatin1Char('}');
        return std::nullopt;
    });
}

// The pointer leads into the list given and is valid only while that list is unchanged; null means
// the field was deleted.
const MNCustomGuestField *fieldWithIdentity(const QList<MNCustomGuestField> &fields,
                                            quint64 identity)
{
    for (const MNCustomGuestField &field : fields) {
        if (field.identity() == identity)
            return &field;
    }
    return nullptr;
}

// A stationery text's field of a renamed custom field, in the new field's
// form. A deleted field, or one whose new name a card would read as another
// field, is left as the text has it.
TokenRename stationeryRename(const QList<MNCustomGuestField> &before,
                             const QList<MNCustomGuestField> &after)
{
    // Both lists are held by reference, so the returned function must not outlive them.
    return [&before, &after](QStringView token) -> std::optional<QString> {
        bool multiLine = false;
        const int was = stationeryCustomField(token, before, &multiLine);
        if (was < 0)
            return std::nullopt;
        const quint64 identity = before.at(was).identity();
        // Tells whether a token, read against the new list, gives the same field in the same form.
        // Without the multiLine part a renamed token could switch between the single-line and the
        // multi-line form.
        const auto names = [&](QStringView probe) {
            bool multi = false;
            const int at = stationeryCustomField(probe, after, &multi);
            return at >= 0 && after.at(at).identity() == identity && multi == multiLine;
        };
        const MNCustomGuestField *field = fieldWithIdentity(after, identity);
        // A token that still reads as its field is left alone, which also keeps the letter case
        // the user typed.
        if (!field || names(token))
            return std::nullopt;
        const QString placeholder =
                multiLine ? field->multiLineSubstitutionField() : field->substitutionField();
        // The first and last characters are the braces, which renameFieldTokens adds again:
        // "{diet}" has six characters, and mid(1, 4) gives "diet".
        const QString renamed = placeholder.mid(1, placeholder.size() - 2);
        if (names(renamed))
            return renamed;
        return std::nullopt;
    };
}

// The same for a seat-label format, which names a field by its placeholder
// or by its name.
TokenRename seatLabelRename(const QList<MNCustomGuestField> &before,
                            const QList<MNCustomGuestField> &after)
{
    return [&before, &after](QStringView token) -> std::optional<QString> {
        // seatLabelCustomField expects its key in lower case, while the format may hold the token
        // in any case.
        const QString key = token.toString().toLower();
        const int was = seatLabelCustomField(key, before);
        if (was < 0)
            return std::nullopt;
        const quint64 identity = before.at(was).identity();
        const auto names = [&](const QString &probe) {
            const int at = seatLabelCustomField(probe, after);
            return at >= 0 && after.at(at).identity() == identity;
        };
        const MNCustomGuestField *field = fieldWithIdentity(after, identity);
        if (!field || names(key))
            return std::nullopt;
        const QString placeholder = field->substitutionField();
        QStringList forms = { placeholder.mid(1, placeholder.size() - 2) };
        const QString name = field->name().toLower();
        // A token ends at the first closing brace, so a name such as "a}b" would be read back as
        // "a".
        if (!name.contains(QLatin1Char('{')) && !name.contains(QLatin1Char('}')))
            forms << name;
        // The placeholder is tried before the plain name, and the first form that reads back as
        // this field wins. If neither does, the token keeps its old text.
        for (const QString &form : std::as_const(forms)) {
            if (names(form))
                return form;
        }
        return std::nullopt;
    };
}

} // namespace

void followCustomFieldEdit(MNDocument &document, const QList<MNCustomGuestField> &fields)
{
    // A copy of the old list, which both rename rules below refer to until the end of the call.
    const QList<MNCustomGuestField> before = document.customFields();

    bool textsChanged = false;
    const TokenRename inText = stationeryRename(before, fields);
    for (MNStationeryDrawingItem *item : document.stationeryDocument().items()) {
        // The type test is what makes the static_cast below valid.
        if (item->type() != MNStationeryDrawingItem::Text)
            continue;
        auto *textItem = static_cast<MNStationeryTextDrawingItem *>(item);
        const QString text = textItem->text();
        const QString renamed = renameFieldTokens(text, inText);
        if (renamed != text) {
            textItem->setText(renamed);
            textsChanged = true;
        }
    }
    // Done once after the loop, and only if a text really changed.
    if (textsChanged)
        document.invalidateStationeryRecords();

    const TokenRename inLabel = seatLabelRename(before, fields);
    document.setFloorPlanCustomNameFormat(
            renameFieldTokens(document.floorPlanCustomNameFormat(), inLabel));
    document.setKorvelCustomNameFormat(renameFieldTokens(document.korvelCustomNameFormat(), inLabel));

    // Hidden details are stored as whole keys, not as tokens within a text, so they follow a rule
    // of their own.
    document.setHiddenCheckInFields(
            checkInHiddenFieldsAfterEdit(document.hiddenCheckInFields(), before, fields));
}
