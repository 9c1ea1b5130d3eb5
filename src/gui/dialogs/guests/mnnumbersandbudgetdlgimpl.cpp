/*
 * Estimates attendance and cost from the chance of each RSVP status turning up, and stores the
 * figures when accepted. The constructor counts the guests per status, loads costs and chances,
 * and only then connects the boxes. A changed chance runs updateProb(), which renews m_estimate
 * and goes on to updateCost(); a changed cost runs updateCost() alone on the estimate already
 * held. On OK the costs go to the document and the chances to the user settings. Chances are
 * passed around as lists in the order unset, accepted, sent, declined, cancelled, which is not the
 * order on screen.
 */
#include "mnnumbersandbudgetdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnusersettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// One cost of this size still fits an int, but its product with a number of guests need not.
constexpr int MaxCost = 999999999;

// The defaults of unset, accepted, sent, declined and cancelled.
constexpr int DefaultChances[] = { 50, 100, 75, 0, 0 };

// The range starts at 0, so a negative cost cannot be entered. The step affects only the arrows
// and wheel; any whole number in range can be typed.
QSpinBox *costBox(QWidget *parent, const char *name, int step, const QString &tip)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, MaxCost);
    box->setSingleStep(step);
    box->setToolTip(tip);
    return box;
}

// The value is a whole percentage from 0 to 100. The suffix is for display only and is not part of
// value().
QSpinBox *chanceBox(QWidget *parent, const char *name, const QString &tip)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 100);
    box->setSingleStep(5);
    box->setSuffix(QStringLiteral(" %"));
    box->setToolTip(tip);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(tip);
    return l;
}

} // namespace

// Works in stages that depend on each other: build the widgets, count the guests, load the stored
// values, connect the signals, then compute once. Loading before connecting keeps the setValue()
// calls from triggering calculations on half-filled boxes.
MNNumbersAndBudgetDlgImpl::MNNumbersAndBudgetDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("MNNumbersAndBudgetDlg"));
    setWindowTitle(tr("Numbers and Budget[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/calc_32.png")));

    auto *costs = new QGroupBox(tr("Costs"), this);
    m_fixedCostSpinBox = costBox(costs, "m_fixedCostSpinBox", 100,
                                 tr("Fixed cost of the event (e.g. venue hire cost)."));
    m_costPerChildSpinBox = costBox(costs, "m_costPerChildSpinBox", 5, tr("Event cost per child."));
    m_costPerAdultSpinBox = costBox(costs, "m_costPerAdultSpinBox", 5, tr("Event cost per adult."));
    auto *costRow = new QHBoxLayout(costs);
    const QList<QPair<QString, QSpinBox *>> costBoxes { { tr("Fixed:"), m_fixedCostSpinBox },
                                                        { tr("Per child:"), m_costPerChildSpinBox },
                                                        { tr("Per adult:"),
                                                          m_costPerAdultSpinBox } };
    for (const auto &entry : costBoxes) {
        auto *l = new QLabel(entry.first, costs);
        l->setBuddy(entry.second);
        costRow->addWidget(l);
        costRow->addWidget(entry.second);
    }

    auto *rsvp = new QGroupBox(tr("RSVP status and guests"), this);
    auto *grid = new QGridLayout(rsvp);
    // The heading spans two columns because each row below has an icon and a text in front of the
    // chance.
    grid->addWidget(new QLabel(tr("RSVP status"), rsvp), 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Chance of attending"), rsvp), 0, 2);
    grid->addWidget(new QLabel(tr("Guests"), rsvp), 0, 3);
    grid->addWidget(new QLabel(tr("Sub total"), rsvp), 0, 4);
    const auto status = [](const char *s) { return QString::fromLatin1(s); };
    m_unsetSpinBox =
            chanceBox(rsvp, "m_unsetSpinBox",
                      tr("Probability of guest attending if their RSVP status is 'unset'."));
    m_sentSpinBox = chanceBox(rsvp, "m_sentSpinBox",
                              tr("Probability of guest attending if their RSVP status is 'sent'."));
    m_acceptedSpinBox =
            chanceBox(rsvp, "m_acceptedSpinBox",
                      tr("Probability of guest attending if their RSVP status is 'accepted'."));
    m_declinedSpinBox =
            chanceBox(rsvp, "m_declinedSpinBox",
                      tr("Probability of guest attending if their RSVP status is 'declined'."));
    m_cancelledSpinBox =
            chanceBox(rsvp, "m_cancelledSpinBox",
                      tr("Probability of guest attending if their RSVP status is 'cancelled'."));
    // The guest and subtotal tips differ between rows only in the status word, so the two lambdas
    // build them from one translatable sentence each.
    const auto guestsTip = [this](const QString &s) {
        return tr("Total number of guests with rsvp status '%1'").arg(s);
    };
    const auto subTip = [this](const QString &s) {
        return tr("Estimated RSVP='%1' guests attending").arg(s);
    };
    m_unsetGuestsLabel = label(rsvp, "m_unsetGuestsLabel", tr("x 0"), guestsTip(status("unset")));
    m_sentGuestsLabel = label(rsvp, "m_sentGuestsLabel", tr("x 0"), guestsTip(status("sent")));
    m_acceptedGuestsLabel =
            label(rsvp, "m_acceptedGuestsLabel", tr("x 0"), guestsTip(status("accepted")));
    m_declinedGuestsLabel =
            label(rsvp, "m_declinedGuestsLabel", tr("x 0"), guestsTip(status("declined")));
    m_cancelledGuestsLabel =
            label(rsvp, "m_cancelledGuestsLabel", tr("x 0"), guestsTip(status("cancelled")));
    m_arrivedGuestsLabel =
            label(rsvp, "m_arrivedGuestsLabel", tr("x 0"), guestsTip(status("arrived")));
    m_unsetGuestsSubTotalLabel =
            label(rsvp, "m_unsetGuestsSubTotalLabel", tr("= 0"), subTip(status("unset")));
    m_sentGuestsSubTotalLabel =
            label(rsvp, "m_sentGuestsSubTotalLabel", tr("= 0"), subTip(status("sent")));
    m_acceptedGuestsSubTotalLabel =
            label(rsvp, "m_acceptedGuestsSubTotalLabel", tr("= 0"), subTip(status("accepted")));
    m_declinedGuestsSubTotalLabel =
            label(rsvp, "m_declinedGuestsSubTotalLabel", tr("= 0"), subTip(status("declined")));
    m_cancelledGuestsSubTotalLabel =
            label(rsvp, "m_cancelledGuestsSubTotalLabel", tr("= 0"), subTip(status("cancelled")));
    // Guests who have arrived are not an estimate, so this tip is worded apart from the others.
    m_arrivedGuestsSubTotalLabel = label(rsvp, "m_arrivedGuestsSubTotalLabel", tr("= 0"),
                                         tr("RSVP='arrived' guests attending"));
    const struct
    {
        QString icon;
        QString text;
        // Held as a plain QWidget because the arrived row has a fixed "100%" label where the other
        // rows have a spin box.
        QWidget *chance;
        QLabel *guests;
        QLabel *subTotal;
    } rows[] = {
        { QString(), tr("Unset:"), m_unsetSpinBox, m_unsetGuestsLabel, m_unsetGuestsSubTotalLabel },
        { QStringLiteral(":/pngs/mail_32.png"), tr("Sent:"), m_sentSpinBox, m_sentGuestsLabel,
          m_sentGuestsSubTotalLabel },
        { QStringLiteral(":/pngs/tick_32.png"), tr("Accepted:"), m_acceptedSpinBox,
          m_acceptedGuestsLabel, m_acceptedGuestsSubTotalLabel },
        { QStringLiteral(":/pngs/decline_32.png"), tr("Declined:"), m_declinedSpinBox,
          m_declinedGuestsLabel, m_declinedGuestsSubTotalLabel },
        { QStringLiteral(":/pngs/embarass_32.png"), tr("Cancelled:"), m_cancelledSpinBox,
          m_cancelledGuestsLabel, m_cancelledGuestsSubTotalLabel },
        { QStringLiteral(":/pngs/arrived_32.png"), tr("Arrived:"), new QLabel(tr("100%"), rsvp),
          m_arrivedGuestsLabel, m_arrivedGuestsSubTotalLabel },
    };
    // Row 0 holds the headings, so the statuses start at 1.
    int r = 1;
    for (const auto &row : rows) {
        // A row without an icon leaves column 0 empty; its text still goes into column 1 and lines
        // up with the rest.
        if (!row.icon.isEmpty()) {
            auto *icon = new QLabel(rsvp);
            icon->setPixmap(QIcon(row.icon).pixmap(24, 24));
            grid->addWidget(icon, r, 0);
        }
        auto *text = new QLabel(row.text, rsvp);
        text->setBuddy(row.chance);
        grid->addWidget(text, r, 1);
        grid->addWidget(row.chance, r, 2);
        grid->addWidget(row.guests, r, 3);
        grid->addWidget(row.subTotal, r, 4);
        ++r;
    }

    auto *estimates = new QGroupBox(tr("Estimates"), this);
    auto *estimateGrid = new QGridLayout(estimates);
    // The zeros here and in the table are placeholders that are overwritten before the constructor
    // ends.
    m_totalAvLabel = label(estimates, "m_totalAvLabel", tr("0"), QString());
    m_costAvLabel = label(estimates, "m_costAvLabel", tr("0"), QString());
    estimateGrid->addWidget(new QLabel(tr("Estimated guests:"), estimates), 0, 0);
    estimateGrid->addWidget(m_totalAvLabel, 0, 1);
    estimateGrid->addWidget(new QLabel(tr("Estimated cost:"), estimates), 1, 0);
    estimateGrid->addWidget(m_costAvLabel, 1, 1);

    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(costs);
    layout->addWidget(rsvp);
    layout->addWidget(estimates);
    layout->addWidget(m_buttonBox);
    QWidget *order[] = { m_fixedCostSpinBox, m_costPerChildSpinBox, m_costPerAdultSpinBox,
                         m_unsetSpinBox,     m_sentSpinBox,         m_acceptedSpinBox,
                         m_declinedSpinBox,  m_cancelledSpinBox };
    // setTabOrder() links one pair at a time, so the eight boxes take seven calls, made from first
    // to last. The array follows the screen, with sent ahead of accepted.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setupDialog(true);

    // The counts are taken once and kept in members; the subtotals multiply these numbers, so this
    // must precede the first updateProb().
    m_document->countGuestsByRsvp(m_unset, m_sent, m_accepted, m_declined, m_cancelled, m_arrived);
    const QList<QPair<QLabel *, int>> counts {
        { m_unsetGuestsLabel, m_unset },         { m_sentGuestsLabel, m_sent },
        { m_acceptedGuestsLabel, m_accepted },   { m_declinedGuestsLabel, m_declined },
        { m_cancelledGuestsLabel, m_cancelled }, { m_arrivedGuestsLabel, m_arrived }
    };
    for (const auto &count : counts)
        count.first->setText(tr("x %1").arg(count.second));

    m_fixedCostSpinBox->setValue(m_document->fixedCost());
    m_costPerChildSpinBox->setValue(m_document->costPerChild());
    m_costPerAdultSpinBox->setValue(m_document->costPerAdult());
    const MNUserSettings *settings = userSettings();
    // The position in this array is the status code used with rsvpProbability(): accepted is 1 and
    // sent is 2, although sent comes first on screen. It must agree with DefaultChances and
    // chances(), or chances would be loaded for one status and saved for another.
    QSpinBox *chanceBoxes[] = { m_unsetSpinBox, m_acceptedSpinBox, m_sentSpinBox, m_declinedSpinBox,
                                m_cancelledSpinBox };
    // Without user settings the built-in defaults are used, so the dialog still opens with
    // plausible chances.
    for (int code = 0; code < 5; ++code)
        chanceBoxes[code]->setValue(settings ? settings->rsvpProbability(code)
                                             : DefaultChances[code]);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNNumbersAndBudgetDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    // Each box drives two slots: one marks the dialog as modified, the other recalculates.
    for (QSpinBox *box : { m_fixedCostSpinBox, m_costPerChildSpinBox, m_costPerAdultSpinBox }) {
        connect(box, &QSpinBox::valueChanged, this, &MNNumbersAndBudgetDlgImpl::costChanged);
        connect(box, &QSpinBox::valueChanged, this, &MNNumbersAndBudgetDlgImpl::updateCost);
    }
    for (QSpinBox *box : chanceBoxes) {
        connect(box, &QSpinBox::valueChanged, this, &MNNumbersAndBudgetDlgImpl::probChanged);
        connect(box, &QSpinBox::valueChanged, this, &MNNumbersAndBudgetDlgImpl::updateProb);
    }

    // This first run fills in the subtotals, the attendance and, through updateCost(), the cost,
    // none of which the silent loading above has computed.
    updateProb();
    restoreDialogGeometry(this);
    // accept() saves only if the dialog is modified, so the flag has to be clear once the stored
    // values are loaded.
    clearModified();
}

// The geometry is saved on destruction, so it is kept after Cancel as well as after OK, ready for
// the restore in the constructor.
MNNumbersAndBudgetDlgImpl::~MNNumbersAndBudgetDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNNumbersAndBudgetDlgImpl::helpPage() const
{
    return QStringLiteral("Numbers_and_budget_window.htm");
}

// The index in the returned list is the RSVP code: updateProb() reads fixed positions from it and
// accept() saves by index, so the order must not change.
QList<int> MNNumbersAndBudgetDlgImpl::chances() const
{
    return { m_unsetSpinBox->value(), m_acceptedSpinBox->value(), m_sentSpinBox->value(),
             m_declinedSpinBox->value(), m_cancelledSpinBox->value() };
}

// Recalculates everything that depends on the chances. The subtotals come from the counts held
// here, while the overall estimate is worked out by MNBudget from the document and the same list.
void MNNumbersAndBudgetDlgImpl::updateProb()
{
    MNBusyCursor busy;
    const QList<int> percent = chances();
    m_estimate = MNBudget::estimate(*m_document, percent);
    // Dividing by 100.0 keeps the fraction: 3 unset guests at 50 % give 1.5, where integer
    // division would give 1. The positions in percent are RSVP codes, so accepted takes index 1
    // and sent index 2.
    const QList<QPair<QLabel *, double>> subTotals {
        { m_unsetGuestsSubTotalLabel, m_unset * percent.at(0) / 100.0 },
        { m_acceptedGuestsSubTotalLabel, m_accepted * percent.at(1) / 100.0 },
        { m_sentGuestsSubTotalLabel, m_sent * percent.at(2) / 100.0 },
        { m_declinedGuestsSubTotalLabel, m_declined * percent.at(3) / 100.0 },
        { m_cancelledGuestsSubTotalLabel, m_cancelled * percent.at(4) / 100.0 },
    };
    for (const auto &subTotal : subTotals)
        subTotal.first->setText(tr("= %1").arg(locale().toString(subTotal.second, 'f', 1)));
    // Arrived guests count in full, so their number is shown whole and without a decimal.
    m_arrivedGuestsSubTotalLabel->setText(tr("= %1").arg(m_arrived));
    m_totalAvLabel->setText(MNBudget::attendanceText(m_estimate));
    // The cost is computed from m_estimate, so it has to follow the new estimate.
    updateCost();
}

// Relies on m_estimate from the latest updateProb() and does not recount guests. The price per
// adult is passed before the price per child, the reverse of the order on screen; both are ints,
// so the compiler would not notice a swap.
void MNNumbersAndBudgetDlgImpl::updateCost()
{
    MNBusyCursor busy;
    // 64 bits, written without grouping: the total can pass two thousand million.
    m_costAvLabel->setText(QString::number(
            MNBudget::estimatedCost(m_fixedCostSpinBox->value(), m_costPerAdultSpinBox->value(),
                                    m_costPerChildSpinBox->value(), m_estimate)));
}

// Marking is kept apart from the calculation, because updateCost() also runs when nothing has been
// edited, as in the constructor.
void MNNumbersAndBudgetDlgImpl::costChanged()
{
    setModified();
}

void MNNumbersAndBudgetDlgImpl::probChanged()
{
    setModified();
}

// Without an edit this just closes: no undo checkpoint is made and neither the document nor the
// settings are written.
void MNNumbersAndBudgetDlgImpl::accept()
{
    if (isModified()) {
        MNShellServices *shell = shellServices();
        // The checkpoint is taken once, before the first of the three setters, so they form a
        // single undo step.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit costs"));
        m_document->setCostPerChild(m_costPerChildSpinBox->value());
        m_document->setCostPerAdult(m_costPerAdultSpinBox->value());
        m_document->setFixedCost(m_fixedCostSpinBox->value());
        if (shell && m_document == shell->getDocument())
            shell->settlePlanChanges();
        // The chances belong to the user settings and not to the document. If there are no
        // settings they last only as long as the dialog.
        if (MNUserSettings *settings = userSettings()) {
            const QList<int> percent = chances();
            // Saves five chances, codes 0 to 4. Arrived has no entry, since its share is fixed at
            // 100 %.
            for (int code = 0; code < percent.size(); ++code)
                settings->setRsvpProbability(code, percent.at(code));
        }
    }
    QDialog::accept();
}
