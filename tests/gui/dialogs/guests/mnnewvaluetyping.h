#pragma once

#include "mngetstringdlgimpl.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Picks "<new value>" in a Selection editor by keyboard and types the text
// into the window that asks for it.
inline void typeNewValue(QComboBox *combo, const QString &text)
{
    QObject context;
    auto *timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, &context, [timer, text] {
        auto *ask = qobject_cast<MNGetStringDlgImpl *>(QApplication::activeModalWidget());
        if (!ask)
            return;
        timer->stop();
        QTest::keyClicks(ask->findChild<QLineEdit *>(QStringLiteral("m_stringEdit")), text);
        ask->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    timer->start(20);
    QTest::keyClick(combo, Qt::Key_End);
    QCOMPARE(combo->currentText(), text);
}
