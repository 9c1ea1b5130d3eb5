// The look of one view of the plan: the floor plan (mode 0), the table chart
// (1), the guest chart (2) or the table plan (3). The preview draws a plan of
// its own that holds only the look, so opening costs the same for any plan;
// Apply writes the look into the live plan as one undo step.
#pragma once

#include "mndialog.h"
#include "mndocument.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

#include <utility>

class MNColourButton;
class MNGradientWidgetImpl;
class MNGraphicsScene;
class MNToolButton;
class QDialogButtonBox;
class QFrame;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
struct MNTheme;

class MNColoursAndFontsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    enum Mode { FloorPlan = 0, TableChart = 1, GuestChart = 2, TablePlan = 3 };

    // liveScene: the main window's scene of the mode (floor plan or table
    // plan), whose seat display the preview copies and whose labels the
    // automatic seat font size measures; may be null. deliveredThemes: the
    // themes file that comes with the program; empty for the one beside it.
    MNColoursAndFontsDlgImpl(QWidget *parent, MNDocument *document, int mode,
                             const QString &colourByFieldName,
                             MNGraphicsScene *liveScene = nullptr,
                             const QString &deliveredThemes = QString());
    ~MNColoursAndFontsDlgImpl() override;

    QString helpPage() const override;
    void accept() override;

    // The largest seat-label pixel size at which every seated guest's label
    // of the scene's view fits, measured on a copy of the plan so the live
    // plan never changes; 0 when no label shows text.
    static int measureSeatFontPixelSize(const MNDocument *document, const MNGraphicsScene *scene,
                                        bool floorPlan);

    MNDocument *previewPlan() { return &m_previewPlan; }
    QGraphicsScene *previewScene() const { return m_previewScene; }
    QFont tableFont() const { return m_tableFont; }
    QFont seatFont() const { return m_seatFont; }
    QFont textFont() const { return m_textFont; }
    QFont legendFont() const { return m_legendFont; }

public slots:
    bool apply();
    void changeTablesFont();
    void changeSeatsFont();
    void autoSizeSeatsFont();
    void changeTextFont();
    void changeLegendFont();
    void loadTheme();
    void saveTheme();
    void deleteTheme();
    void updateButtonStatus();
    void populateThemes();
    int indexForThemeWithName(const QString &name) const;
    void setDefault();
    void moreFonts();
    void updatePreview();
    void onVizButtonClicked();
    void scalePreview();

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isPlanMode() const { return m_mode == FloorPlan || m_mode == TablePlan; }
    void buildForm();
    void applyModeVisibility();
    void loadFromDocument();
    void writeFloorPlanAppearance(MNDocument *document);
    void writeKorvelAppearance(MNDocument *document);
    void writeChartAppearance(MNDocument *document);
    // Whether the controls differ from what the live plan holds.
    bool differsFromDocument();
    MNTheme currentTheme() const;
    void setFromTheme(const MNTheme &theme);
    void buildPreviewPlan();
    void pickFont(QFont &font);

    MNDocument *m_document;
    int m_mode;
    QString m_colourByFieldName;
    QPointer<MNGraphicsScene> m_liveScene;
    QString m_deliveredThemes;
    QFont m_tableFont;
    QFont m_seatFont;
    QFont m_textFont;
    QFont m_legendFont;
    MNDocument m_previewPlan;
    QVBoxLayout *m_previewLayout = nullptr;
    QTextEdit *m_previewTextBox = nullptr;
    QGraphicsScene *m_previewScene = nullptr;
    QGraphicsView *m_previewView = nullptr;

    QLabel *m_insideLabel = nullptr;
    QLabel *m_outsideLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_tableLabel = nullptr;
    MNGradientWidgetImpl *m_tablesGradientWidget = nullptr;
    MNColourButton *m_tableEdgeColourButton = nullptr;
    MNColourButton *m_tableTextColourButton = nullptr;
    QPushButton *m_tableFontButton = nullptr;
    QLabel *m_seatLabel = nullptr;
    MNGradientWidgetImpl *m_seatsGradientWidget = nullptr;
    MNColourButton *m_seatEdgeColourButton = nullptr;
    MNColourButton *m_seatTextColourButton = nullptr;
    QPushButton *m_seatFontButton = nullptr;
    QPushButton *m_seatAutoSizeButton = nullptr;
    QLabel *m_legendLabel = nullptr;
    MNColourButton *m_legendTextColourButton = nullptr;
    QPushButton *m_legendFontButton = nullptr;
    QLabel *m_drawAreaLabel = nullptr;
    MNGradientWidgetImpl *m_insideGradientWidget = nullptr;
    MNColourButton *m_outsideColourButton = nullptr;
    QLabel *m_selectedLabel = nullptr;
    MNColourButton *m_selectedColourButton = nullptr;
    QLabel *m_chartBackgroundLabel = nullptr;
    MNColourButton *m_chartBackgroundColourButton = nullptr;
    QLabel *m_chartTextLabel = nullptr;
    MNColourButton *m_chartTextColourButton = nullptr;
    QPushButton *m_textFontButton = nullptr;
    QPushButton *m_vizButton = nullptr;
    QPushButton *m_moreFontsButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QGroupBox *m_themesGroup = nullptr;
    QListWidget *m_themeListBox = nullptr;
    // Each listed name (lower case): its first row and the last line of it.
    // The listed themes' names and lines, row by row, sorted by name without
    // regard to case: a name's rows are found by halving, with no copy of
    // each name kept in lower case.
    QStringList m_themeNames;
    QStringList m_themeLines;
    // The rows [first, end) of the name; empty when no row holds it.
    std::pair<int, int> themeRows(const QString &name) const;
    MNToolButton *m_loadThemeButton = nullptr;
    MNToolButton *m_saveThemeButton = nullptr;
    MNToolButton *m_deleteThemeButton = nullptr;
    QGroupBox *m_previewGroupBox = nullptr;
    QFrame *m_frame = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
