// Acting on a modal dialog that the code under test runs with exec().
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the modal dialog of that class once it runs; a dialog still being
// built (a search in its constructor) is waited for. Whatever modal window is
// left after `tries` polls of 20 ms is closed, so no test hangs.
template<class Dialog>
void onModalDialog(QObject *context, std::function<void(Dialog *)> act, int tries = 250)
{
    auto *timer = new QTimer(context);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, polls, tries, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && ++*polls < tries)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(dialog);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
    timer->start(20);
}
