// The picture label of the picture dialogs: files shrunk to the limit, drops
// of pictures and of files that are none, and the fitted drawing rectangle.
#include "mnimagepreview.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The suffix of the name picks the file format. Writing the same name again replaces the earlier
// picture, as p.png does for each row.
QString writeImage(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// The drop handler as a drop reaches it.
class DropTarget : public MNImagePreview
{
public:
    using MNImagePreview::dropEvent;
};

// Calls the handler directly, with no drag enter or move before it. The event only points at the
// data, so the caller keeps ownership and deletes it after the call.
void drop(DropTarget &preview, QMimeData *data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    preview.dropEvent(&event);
}

} // namespace

class tst_ImagePreview : public QObject
{
    Q_OBJECT
private slots:
    void loadShrinksToLimit_data();
    void loadShrinksToLimit();
    void dropPictureWithUrl();
    void dropNonImageFile();
    void fittedRect();

private:
    MNShellFixture m_shell;
    QTemporaryDir m_dir;
};

void tst_ImagePreview::loadShrinksToLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QSize>("shown");
    // The longer side is brought down to the limit and the other follows: 1024 to 128 is one
    // eighth, so 768 becomes 96. A picture already within the limit is not enlarged, and -1
    // switches the limit off.
    QTest::newRow("wide") << 128 << QSize(1024, 768) << QSize(128, 96);
    QTest::newRow("tall") << 128 << QSize(300, 600) << QSize(64, 128);
    QTest::newRow("small") << 128 << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("no limit") << -1 << QSize(3000, 2000) << QSize(3000, 2000);
}

void tst_ImagePreview::loadShrinksToLimit()
{
    QFETCH(int, limit);
    QFETCH(QSize, file);
    QFETCH(QSize, shown);
    MNImagePreview preview;
    preview.setMaximumImageSize(limit);
    const QString path = writeImage(m_dir, QStringLiteral("p.png"), file.width(), file.height());
    QSignalSpy changed(&preview, &MNImagePreview::imageChanged);
    QVERIFY(preview.loadImage(path));
    QCOMPARE(preview.pixmap().size(), shown);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toString(), path);
    // A failed load returns false and must leave the picture already shown in place.
    QVERIFY(!preview.loadImage(m_dir.filePath(QStringLiteral("missing.png"))));
    QCOMPARE(preview.pixmap().size(), shown);
}

void tst_ImagePreview::dropPictureWithUrl()
{
    DropTarget preview;
    preview.setMaximumImageSize(128);
    QSignalSpy changed(&preview, &MNImagePreview::imageChanged);
    auto *data = new QMimeData;
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    // The data carries both a picture and a URL. The expected size follows from the picture, 400 x
    // 200 brought down to 128 x 64, while the signal reports the URL.
    data->setUrls({ QUrl(QStringLiteral("https://example.org/cat.png")) });
    drop(preview, data);
    delete data;
    QCOMPARE(preview.pixmap().size(), QSize(128, 64));
    QCOMPARE(changed.first().first().toString(), QStringLiteral("https://example.org/cat.png"));
}

void tst_ImagePreview::dropNonImageFile()
{
    // The fixture lives as long as the test object, so messages of earlier tests are dropped
    // before the whole list is compared.
    m_shell.messages().clear();
    DropTarget preview;
    QFile text(m_dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("hello");
    // Closing writes the buffered text out, so the drop finds a file with content that is no
    // picture.
    text.close();
    QSignalSpy changed(&preview, &MNImagePreview::imageChanged);
    auto *data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(text.fileName()) });
    drop(preview, data);
    delete data;
    QCOMPARE(m_shell.messages().texts(),
             QStringList { QStringLiteral("'%1' is not recognized as an image file.")
                                   .arg(text.fileName()) });
    QCOMPARE(changed.size(), 0);
    QVERIFY(preview.pixmap().isNull());
}

void tst_ImagePreview::fittedRect()
{
    // Width 300 shrinks to 128, so the height is 100 * 128 / 300 = 42.67, cut to 42. The 86 rows
    // left over are halved, which gives the top edge 43. The second case is the same with the
    // sides swapped.
    QCOMPARE(MNImagePreview::fittedRect(QSize(300, 100), QSize(128, 128)), QRect(0, 43, 128, 42));
    QCOMPARE(MNImagePreview::fittedRect(QSize(100, 300), QSize(128, 128)), QRect(43, 0, 42, 128));
}

MN_TEST_MAIN(tst_ImagePreview)
#include "tst_imagepreview.moc"
