// Small widgets that forms and filter bars across the program share.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

// A plain label that reports mouse presses.
class MNClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MNClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A label that looks and acts like a push button: raised, pressed while the
// mouse button is down, clicked on release.
class MNLabelButton : public QLabel
{
    Q_OBJECT
public:
    explicit MNLabelButton(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A button showing a colour (its palette's background) that opens the colour
// chooser when clicked.
class MNColourButton : public MNLabelButton
{
    Q_OBJECT
public:
    explicit MNColourButton(QWidget *parent = nullptr);

    QColor colour() const;
    void setShowAlpha(bool showAlpha) { m_showAlpha = showAlpha; }
    bool showAlpha() const { return m_showAlpha; }

signals:
    // Also after a cancelled chooser, with the unchanged colour.
    void colourChanged(const QColor &colour);

public slots:
    void changeColour();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showAlpha = true;
};

// The "more"/"less" button that reveals further filter options.
class MNRevealButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MNRevealButton(QWidget *parent = nullptr);

    bool isRevealed() const { return m_revealed; }
    // Emits reveal() even when the state does not change.
    void setRevealed(bool revealed);
    // Its fixed square: the icon and the fitted "more" need no more.
    QSize sizeHint() const override { return QSize(32, 32); }
    QSize minimumSizeHint() const override { return QSize(32, 32); }

signals:
    void reveal(bool revealed);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();
    void applyStateLook();

    bool m_revealed = false;
};

// The rounded search field of the filter bars, with a search image, a grey
// hint while empty and a button that clears it.
class MNFindEdit : public QLineEdit
{
    Q_OBJECT
public:
    MNFindEdit(QWidget *parent, const QString &hintText);

    QString hintText() const { return m_hintText; }
    void setHintText(const QString &text);
    QToolButton *clearButton() const { return m_clearButton; }
    int cornerRadius() const { return m_radius; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void updateCloseButton(const QString &text);

private:
    QString m_hintText;
    QPixmap m_searchPixmap;
    QPixmap m_clearPixmap;
    QToolButton *m_clearButton;
    int m_radius = 0;
};

// A tool button with its text under a 24-pixel icon.
class MNToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MNToolButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
