// The panel that edits the values of one guest. Its owner fills it and reads
// it back; the widget never touches a guest or the plan itself.
#pragma once

#include "mncontact.h"
#include "mnpixmap.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class MNDocument;
class MNGuest;
class MNImagePreview;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class MNGuestWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNGuestWidgetImpl(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void setTitleChoices(const QStringList &choices);
    void setSuffixChoices(const QStringList &choices);
    void setMealChoices(const QStringList &choices);
    void setSpecialChoices(const QStringList &choices);
    void setPictureChoices(const QList<MNPixmap> &pictures);
    void setPicture(const MNPixmap &picture);
    // Builds the custom-field editors on the first call; fills them from the
    // guest's values, or the fields' defaults without a guest.
    void setCustomFields(MNDocument *document, const MNGuest *guest);
    void setNameValidators(bool capitalise);
    void setDrawBottomLine(bool draw);

    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

    MNGuestContact contact() const;
    // Empty while the default picture for the gender and age is shown.
    MNPixmap picture() const;
    bool isDefaultPicture() const { return m_pictureIsDefault; }
    // The values to store, by field index. Choices typed through "<new value>"
    // are appended to the plan's fields first.
    QList<QVariant> customFieldValues(MNDocument *document);
    QHash<QString, QString> customFieldTexts(MNDocument *document) const;

    QList<QWidget *> focusWidgets() const;
    QWidget *firstFocusWidget() const;
    QWidget *lastFocusWidget() const;

    // The editor of the field at this list position; null when it has none.
    QWidget *customFieldEditor(int fieldPosition) const;

    // The form's controls, reached by their owners.
    QCheckBox *m_anonCheckBox;
    QLabel *m_titleLabel;
    QComboBox *m_titleCombo;
    QLineEdit *m_firstNameLineEdit;
    QLineEdit *m_lastNameLineEdit;
    QComboBox *m_suffixCombo;
    QLineEdit *m_displayNameLineEdit;
    QComboBox *m_genderComboBox;
    QComboBox *m_ageComboBox;
    QComboBox *m_mealCombo;
    QComboBox *m_specialCombo;
    QTextEdit *m_notesTextEdit;
    QPushButton *m_stampButton;
    QPushButton *m_guestImageBrowseButton;
    QComboBox *m_guestImageComboBox;
    QPushButton *m_guestImageDefaultButton;
    MNImagePreview *m_guestImageLabel;
    QCheckBox *m_vipCheckBox;
    QCheckBox *m_lockedCheckBox;
    QComboBox *m_rsvpComboBox;
    QLineEdit *m_workPhoneEdit;
    QLineEdit *m_homePhoneEdit;
    QLineEdit *m_mobilePhoneEdit;
    QLineEdit *m_emailEdit;
    QGridLayout *m_gridLayout;

signals:
    void mealTextChanged(const QString &meal);
    void specialTextChanged(const QString &special);
    void titleTextChanged(const QString &title);
    void suffixTextChanged(const QString &suffix);
    void customFieldChanged();
    void modified();

public slots:
    void onUpdateDefaultGuestImage();

protected slots:
    void userUpdatedGender();
    void userUpdatedAge();
    void userUpdatedVip();
    void updateGenderAgeVipFromTitle(const QString &text);
    void stamp();
    void setModified();
    void onCustomSelectionChange();
    void onBrowseGuestImage();
    void onSetDefaultGuestImage();
    void onImageChanged(const QString &path);
    void onImageSelectedFromCombo(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct CustomEditor
    {
        QWidget *editor = nullptr;
        // The field's position in the plan's list: editors exist only for
        // fields of known types, so the two lists need not line up.
        int fieldPosition = -1;
        // Loaded without a value and not touched since: stored back empty.
        bool emptyUntouched = false;
    };

    void buildForm();
    void fitTitleCombo();
    void showPicture(const MNPixmap &picture);
    void updatePictureToolTip();
    void selectPictureInCombo(const MNPixmap &picture);
    MNPixmap defaultPictureForChoices() const;
    void markEditorTouched(QWidget *editor);
    void askNewSelectionValue(QComboBox *combo);

    bool m_genderFollowsTitle = true;
    bool m_ageFollowsTitle = true;
    bool m_vipFollowsTitle = true;
    bool m_drawBottomLine = false;
    bool m_modified = false;
    bool m_pictureIsDefault = true;
    bool m_customEditorsBuilt = false;
    QList<CustomEditor> m_customEditors;
    // The values last loaded, by field index: fields without an editor keep
    // theirs.
    QList<QVariant> m_loadedValues;
    QList<MNPixmap> m_pictureChoices;
    MNPixmap m_picture;
};
