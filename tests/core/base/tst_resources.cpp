// Every picture the program names by its resource path (":/pngs/...") is
// built into it and loads: a missing one leaves an empty box or a bare word
// where a button's icon or a window's picture belongs.
#include "mntestmain.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The resource paths quoted in the program's sources and forms, with the
// files that name them. A path built with arguments ("%1") is a pattern.
QMap<QString, QStringList> namedResources()
{
    QMap<QString, QStringList> names;
    const QRegularExpression quoted(QStringLiteral("[\"'>](:/[A-Za-z0-9_./%-]+)"));
    QDirIterator it(QStringLiteral(MN_SOURCE_DIR "/src"),
                    { QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui") },
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : quoted.globalMatch(text)) {
            const QString name = m.captured(1);
            if (name.startsWith(QLatin1String("://")))
                continue; // a web address's scheme separator
            names[name] << path.mid(int(qstrlen(MN_SOURCE_DIR)) + 1);
        }
    }
    return names;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedPictureLoads();
};

void TestResources::everyNamedPictureLoads()
{
    const QMap<QString, QStringList> names = namedResources();
    // The scan finds the pictures the sources are known to name.
    QVERIFY(names.contains(QStringLiteral(":/pngs/app_logo_32.png")));
    QVERIFY(names.size() > 50);

    QStringList missing;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString &name = it.key();
        const QString where = it.value().first();
        if (name.contains(QLatin1Char('%'))) {
            // Built from arguments: at least one picture fits the pattern.
            const int slash = name.lastIndexOf(QLatin1Char('/'));
            QStringList pieces = name.mid(slash + 1).split(QRegularExpression(QStringLiteral("%\\d")));
            for (QString &piece : pieces)
                piece = QRegularExpression::escape(piece);
            const QString pattern = pieces.join(QStringLiteral(".+"));
            const QRegularExpression fits(QRegularExpression::anchoredPattern(pattern));
            bool found = false;
            QDirIterator dir(name.left(slash), QDir::Files);
            while (dir.hasNext() && !found)
                found = fits.match(dir.next().mid(slash + 1)).hasMatch();
            if (!found)
                missing << QStringLiteral("%1 (%2): no picture fits").arg(name, where);
            continue;
        }
        const QImage image(name);
        if (image.isNull()) {
            missing << QStringLiteral("%1 (%2)").arg(name, where);
            continue;
        }
        // A name that gives a size ("_32") is that size.
        const QRegularExpressionMatch size =
                QRegularExpression(QStringLiteral("_(\\d+)\\.png$")).match(name);
        if (size.hasMatch()) {
            const int side = size.captured(1).toInt();
            if (image.size() != QSize(side, side))
                missing << QStringLiteral("%1 (%2): %3 x %4")
                                   .arg(name, where)
                                   .arg(image.width())
                                   .arg(image.height());
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

MN_TEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
