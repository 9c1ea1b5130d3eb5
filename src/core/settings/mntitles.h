// Entries of the preset title and suffix lists kept in the settings store.
#pragma once

#include <QString>
#include <QStringList>

struct MNTitle
{
    MNTitle() = default;
    // The text is trimmed.
    MNTitle(const QString &text, int gender, int age, bool vip, int order);

    QString text;
    int gender = 0; // 0 undefined, 1 male, 2 female
    int age = 0; // 0 adult, 1 child
    bool vip = false;
    int order = 0; // preference order, lower first

    // The stored form: gender name, age name, "0"/"1" for VIP, order.
    QStringList toStringList() const;
};

struct MNSuffix
{
    MNSuffix() = default;
    // The text is trimmed.
    MNSuffix(const QString &text, int order);

    QString text;
    int order = 0;

    QStringList toStringList() const;
};
