// The panel that edits the values of one guest. Its owner fills it and reads
// it back; the widget never touches a guest or the plan itself.
#pragma once

#include "mncontact.h"
#include "mncustomvalues.h"
#include "mnpixmap.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class MNCustomGuestField;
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
    // The values of the fields that have an editor, each under its field.
    // Choices typed through "<new value>" are appended to the plan's fields
    // first. changedOnly leaves out the fields whose editor still shows what
    // it was loaded with: a value is not rewritten by being looked at.
    MNCustomValues customFieldValues(MNDocument *document, bool changedOnly = false);
    QHash<QString, QString> customFieldTexts(MNDocument *document) const;

    QList<QWidget *> focusWidgets() const;
    QWidget *firstFocusWidget() const;
    QWidget *lastFocusWidget() const;

    // The editor of the field; null when it has none.
    QWidget *customFieldEditor(const MNCustomGuestField &field) const;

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
        // The field's id: editors exist only for fields of known types, so
        // the editors and the plan's list need not line up.
        int fieldId = -1;
        // Loaded without a value and not touched since: stored back empty.
        bool emptyUntouched = false;
        // What the editor showed once loaded, in the editor's own type.
        QVariant shown;
    };

    void buildForm();
    void fitTitleCombo();
    void showPicture(const MNPixmap &picture);
    void updatePictureToolTip();
    void selectPictureInCombo(const MNPixmap &picture);
    MNPixmap defaultPictureForChoices() const;
    void markEditorTouched(QWidget *editor);
    static QVariant shownValue(const QWidget *editor);
    void askNewSelectionValue(QComboBox *combo);

    bool m_genderFollowsTitle = true;
    bool m_ageFollowsTitle = true;
    bool m_vipFollowsTitle = true;
    bool m_drawBottomLine = false;
    bool m_modified = false;
    bool m_pictureIsDefault = true;
    bool m_customEditorsBuilt = false;
    QList<CustomEditor> m_customEditors;
    QList<MNPixmap> m_pictureChoices;
    MNPixmap m_picture;
};
