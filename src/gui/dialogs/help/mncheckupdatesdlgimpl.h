// The small window shown while the update check waits for the service.
#pragma once

#include <QDialog>

class QLabel;

class MNCheckUpdatesDlgImpl : public QDialog
{
public:
    explicit MNCheckUpdatesDlgImpl(QWidget *parent);

    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
};
