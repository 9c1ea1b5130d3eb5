// Base of the small windows that stay open beside the main window: a tool
// window with only a close button, closed by Ctrl+W or Ctrl+F4.
#pragma once

#include <QWidget>

class MNStyleHelper;

class MNToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MNToolWidget(QWidget *parent = nullptr);
    ~MNToolWidget() override;

    // The help page's file name; the base has none.
    virtual QString helpTopic() const;

public slots:
    // Opens the help page when there is one. Not bound to F1 here: a subclass
    // with a help page connects it.
    virtual void help();

protected slots:
    void setupWidget(bool useStyleHelper = true);

private:
    MNStyleHelper *m_styleHelper = nullptr;
};
