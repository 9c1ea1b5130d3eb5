// Writes a generated plan file: mngenplan OUTPUT [GUESTS [PICTURES [SEED]]].
// A tool for making sample and benchmark plans, not part of the program.
#include "mnplangenerator.h"
#include "mnplanwriter.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mngenplan OUTPUT [GUESTS [PICTURES [SEED]]]\n");
        return 2;
    }
    MNPlanGeneratorOptions options;
    if (args.size() > 2)
        options.guestCount = qBound(1, args.at(2).toInt(), 100000);
    if (args.size() > 3)
        options.pictureCount = qMax(0, args.at(3).toInt());
    if (args.size() > 4)
        options.seed = args.at(4).toUInt();

    // A settings store of its own, so the tool never touches the user's.
    QTemporaryDir dir;
    MNUserSettings settings(dir.filePath(QStringLiteral("mensaro.ini")));
    setUserSettings(&settings);
    settings.setInstallationId(QStringLiteral("00000000-0000-4000-8000-%1")
                                       .arg(options.seed, 12, 10, QLatin1Char('0')));

    int result = 0;
    {
        MNDocument doc;
        buildGeneratedPlan(doc, options);
        MNViewSettings view;
        view.frontLeftTab = QStringLiteral("guests");
        view.frontTopTab = QStringLiteral("floor_plan");
        // Fixed, so the file does not depend on the palette of the machine.
        view.floorPlan.tableSpacingColour = QColor(48, 140, 198);
        // One flag per custom field, as a plan opened and saved again has.
        const int fields = int(doc.customFields().size());
        for (QList<bool> *list : { &view.tableChart.customFields, &view.guestChart.customFields,
                                   &view.floorPlan.customFields, &view.tablePlan.customFields,
                                   &view.tablePlan.legendCustomFields })
            *list = QList<bool>(fields, false);
        view.guests.customFields = QList<bool>(fields, true);
        view.groups.customFields = QList<bool>(fields, true);
        QString error;
        result = writePlanFile(doc, args.at(1), view, true, QString(), &error);
        if (result != 0)
            std::fprintf(stderr, "mngenplan: %s (%d)\n", qPrintable(error), result);
        else
            std::printf("%s: %d guests, %d tables\n", qPrintable(args.at(1)),
                        int(doc.guestList().size()), int(doc.tableList().size()));
    }
    setUserSettings(nullptr);
    return result == 0 ? 0 : 1;
}
