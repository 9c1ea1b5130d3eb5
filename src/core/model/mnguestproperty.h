// Descriptors of the attributes guests can be shown, filtered, counted and
// seated by: the built-in properties and the plan's custom fields.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class MNGuest;

class MNGuestProperty
{
public:
    enum Type {
        YesNo = 0,
        Text = 1,
        Number = 2,
        Currency = 3,
        Selection = 4,
        Tags = 5,
        Undefined = 6
    };
    static constexpr int InvalidId = -999;
    // Ids of the built-in properties, as the registry gives them. No entry
    // has -17: it stands for the guest's picture when a property is set.
    enum BuiltInId {
        TitleId = -1,
        FirstNameId = -2,
        LastNameId = -3,
        DisplayNameId = -4,
        GenderId = -5,
        AgeId = -6,
        MealId = -7,
        SpecialId = -8,
        NotesId = -9,
        VipId = -10,
        RsvpId = -11,
        GroupId = -12,
        TableId = -13,
        SuffixId = -14,
        AnonId = -15,
        LockedId = -16,
        PictureId = -17,
        WorkPhoneId = -18,
        HomePhoneId = -19,
        MobileId = -20,
        EmailId = -21
    };

    MNGuestProperty();
    // Built-in properties have negative ids; a custom field's id is its index.
    MNGuestProperty(const QString &name, int id, int type);
    MNGuestProperty(const MNGuestProperty &other);
    MNGuestProperty &operator=(const MNGuestProperty &other);
    virtual ~MNGuestProperty();

    // Properties are the same when their ids are.
    bool operator==(const MNGuestProperty &other) const { return m_id == other.m_id; }
    bool operator!=(const MNGuestProperty &other) const { return m_id != other.m_id; }

    QString name() const { return m_name; }
    int type() const { return m_type; }
    int id() const { return m_id; }
    QString typeName() const;
    bool isCustom() const { return m_id >= 0; }
    bool isNumeric() const { return m_type == Number || m_type == Currency; }

    // False for free-text properties, which statistics leave out.
    virtual bool hasTypedValues() const;
    // 0 when guests are not grouped or coloured by the values, else 1 or 2.
    virtual int valueKind() const;

protected:
    void setIdValue(int id) { m_id = id; }

private:
    int m_type = Undefined;
    QString m_name;
    int m_id = InvalidId;
};

// "Undefined" for any code outside 0..5.
QString guestPropertyTypeName(int type);
// Exact, case-sensitive match of a type name; Undefined for anything else.
int guestPropertyTypeFromName(const QString &name);

// The process-wide list of built-in properties, filled once by the first
// plan document and left alone afterwards.
QList<MNGuestProperty> &guestPropertyRegistry();

// A custom field of a plan. Yes/No and Selection fields also keep a proximity
// level (0..5, 2 neutral) for every unordered pair of their values.
class MNCustomGuestField : public MNGuestProperty
{
public:
    MNCustomGuestField(int type, const QString &name, const QStringList &allowedValues,
                       const QVariant &defaultValue, const QString &notes, double weighting,
                       int index);
    MNCustomGuestField(const MNCustomGuestField &other);
    MNCustomGuestField &operator=(const MNCustomGuestField &other);
    ~MNCustomGuestField() override;

    // Compares the definition (type, name, notes, and where they matter the
    // allowed values, default, weighting and whether levels are kept); the
    // levels themselves are not compared.
    bool operator==(const MNCustomGuestField &other) const;
    bool operator!=(const MNCustomGuestField &other) const { return !(*this == other); }

    bool hasTypedValues() const override;
    int valueKind() const override;

    QStringList allowedValues() const { return m_allowedValues; }
    QVariant defaultValue() const { return m_defaultValue; }
    QString notes() const { return m_notes; }
    // The notes, or "Custom field" when there are none.
    QString description() const;
    double weighting() const { return m_weighting; }
    void setWeighting(double weighting) { m_weighting = weighting; }

    void setIndex(int index) { setIdValue(index); }
    // Called when a field before this one is deleted.
    void decrementIndex() { setIdValue(id() - 1); }

    // Which field this is, for views that follow a field across edits: kept
    // by copies (undo steps too), renames and moves, new for every field
    // made afresh (a new one, or one read from a file). The index is no such
    // mark: the fields after a deleted one move down. Never saved.
    quint64 identity() const { return m_identity; }
    // The edit of the field list keeps it on the field it rebuilds.
    void setIdentity(quint64 identity) { m_identity = identity; }

    void appendAllowedValue(const QString &value);

    bool supportsAffinities() const { return type() == YesNo || type() == Selection; }
    // 2 for Yes/No (0 no, 1 yes), the number of allowed values for Selection,
    // 0 otherwise.
    int valueCount() const;
    // The value index through which the guest's value of this field finds its
    // levels: 0 or 1 for Yes/No, the chosen position for Selection; -1 for
    // fields without levels.
    int valueIndexOf(const MNGuest *guest) const;
    // The level of the pair of value indexes, in either order; neutral for
    // indexes the field does not have.
    int affinity(int a, int b) const;
    // Ignores indexes outside the field's values and levels outside 0..5, as
    // both may come from a damaged file.
    void setAffinity(int a, int b, int level);
    // Rebuilds the levels for this field's values from other's, by position.
    void copyAffinities(const MNCustomGuestField &other);
    bool hasAffinityMatrix() const { return m_affinities != nullptr; }
    // Whether some pair of values has a level other than neutral.
    bool hasAffinities() const;

    // "{field_name}" for stationery, and "{field_name_multi_line}".
    QString substitutionField() const;
    QString multiLineSubstitutionField() const;

private:
    // Pair {a, b} lives at min + max * n; entries with row > column are unused.
    static int matrixPosition(int a, int b, int n) { return qMin(a, b) + qMax(a, b) * n; }
    void copyMatrixFrom(const MNCustomGuestField &other);
    void rebuildMatrix(const MNCustomGuestField &source);

    QStringList m_allowedValues;
    QVariant m_defaultValue;
    QString m_notes;
    std::unique_ptr<int[]> m_affinities;
    int m_matrixSize = 0;
    double m_weighting = 1.0;
    quint64 m_identity = 0;
};
