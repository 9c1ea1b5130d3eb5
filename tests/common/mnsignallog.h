// Records every signal of a document, by name, in the order it arrives.
#pragma once

#include <QObject>
#include <QStringList>

class MNDocument;

class SignalLog : public QObject
{
    Q_OBJECT
public:
    explicit SignalLog(MNDocument *doc);
    QStringList names;

public slots:
    void record();
};
