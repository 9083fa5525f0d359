/*
 * Lets the user pick the contract coefficient from a desired total price. On every showing
 * InitCalc recalculates the estimate, sums the costs of the switched-on chapters, reads the VAT
 * rate and the current coefficient from the project record, and fills both edits. Each change of
 * the desired cost is clamped in UserCostChange and turned into a coefficient by ReCalc. OK checks
 * the coefficient against the main form's limits, writes it to the project and lets the main form
 * recalculate. Every figure passes through Money at four decimals, and the rounding between steps
 * is part of the result.
 */
#include "mainwindow/TKoeffCalcFrm.h"

#include "core/ChapterTables.h"
#include "core/EstimateCalculation.h"
#include "core/MessageBoxes.h"
#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/KeepNormalState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

TKoeffCalcFrm* KoeffCalcFrm = nullptr;

namespace {

// Also the desired-cost edit's maximum; UserCostChange holds any larger value at this one.
constexpr double kMaxCost = 9999999999.0;

// x rounded to four decimals, half to even; nothing when x is no amount.
std::optional<Money> toFourDecimals(double x)
{
    // A MoneyRangeError from Money::fromDouble becomes nullopt, so callers can drop a step instead
    // of catching.
    try {
        return Money::fromDouble(x);
    } catch (const MoneyRangeError&) {
        return std::nullopt;
    }
}

Money fourDecimalsOrZero(double x)
{
    // A figure Money cannot hold counts as a default Money, the zero that CostTotal and the
    // chapter costs start from.
    return toFourDecimals(x).value_or(Money());
}

QLabel* makeNote(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    return note;
}

} // namespace

// CustomizeWindowHint with only the title hint leaves the frame without close, minimise or
// maximise buttons, so the dialog is left by OK, Cancel or Escape. It also stays above other
// windows.
TKoeffCalcFrm::TKoeffCalcFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KoeffCalcFrm"));
    setWindowTitle(QStringLiteral("Подбор повышающего коэффициента"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* column = new QVBoxLayout(this);
    column->addWidget(makeNote(
        QStringLiteral("В данном окне Вы можете подобрать договорный коэффициент в зависимости от желаемой цены."), this));

    column->addWidget(new QLabel(QStringLiteral("Введите желаемую стоимость"), this));
    UserCost = new widgets::DBNumberEdit(this);
    UserCost->setObjectName(QStringLiteral("UserCost"));
    UserCost->setDisplayFormat(QStringLiteral("#.##"));
    UserCost->setMaxValue(kMaxCost);
    UserCost->editButtons()->add(widgets::EditButtons::DropDown);
    column->addWidget(UserCost);

    column->addWidget(new QLabel(QStringLiteral("Коэффициент"), this));
    DogCoeff = new widgets::DBNumberEdit(this);
    DogCoeff->setObjectName(QStringLiteral("DogCoeff"));
    // Four decimals match the Money precision the coefficient is computed in.
    DogCoeff->setDecimalPlaces(4);
    DogCoeff->setDisplayFormat(QStringLiteral("0.00##"));
    // Read-only and greyed, because the coefficient here is only ever the result of the desired
    // cost.
    DogCoeff->setReadOnly(true);
    QPalette grey = DogCoeff->lineEdit()->palette();
    grey.setColor(QPalette::Base, QColor(234, 234, 234));
    DogCoeff->lineEdit()->setPalette(grey);
    column->addWidget(DogCoeff);

    column->addWidget(makeNote(QStringLiteral("Если Вы введете желаемую стоимость равной нулю (0), то программа "
                                              "расчитает общую стоимость проектирования по действующему текущему "
                                              "коэффициенту."),
                               this));

    auto* buttons = new QHBoxLayout;
    btn_Ok = new QPushButton(QStringLiteral("ОК"), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    btn_Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(btn_Ok);
    buttons->addWidget(btn_Cancel);
    column->addLayout(buttons);
    setFixedWidth(380);
    widgets::keepNormalState(this);

    // The changed signal also fires on UserCostChange's own setValue calls; normalising_ keeps
    // that from looping.
    connect(UserCost, &widgets::DBNumberEdit::changed, this, [this] { UserCostChange(); });
    // The desired cost is typed over, not replaced, on entry.
    connect(UserCost->events(), &widgets::ControlEvents::entered, this,
            [this] { QTimer::singleShot(0, UserCost->lineEdit(), &QLineEdit::deselect); });
    connect(btn_Ok, &QPushButton::clicked, this, [this] { BTN_OkClick(); });
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TKoeffCalcFrm::showEvent(QShowEvent* event)
{
    // A fixed frame: as high as the notes need at the fixed width, as the
    // window is styled now (the skin comes after the window).
    const int height = heightForWidth(width());
    // heightForWidth gives -1 when the layout has no height-for-width, and the size hint's height
    // is then used instead.
    setFixedHeight(height > 0 ? height : sizeHint().height());
    QDialog::showEvent(event);
    // InitCalc runs after the base handler, so the edits are filled anew on each opening from the
    // figures of that moment.
    InitCalc();
}

void TKoeffCalcFrm::InitCalc()
{
    // Everything is reset first, so a chapter switched off since the last showing, or a missing
    // project, leaves zeros rather than old figures.
    ChCosts.fill(Money());
    CostTotal = Money();
    VatFactor = Money();
    // The tabs are recalculated without applying, and then the workbook, so the sheet's cost cells
    // are current before they are read.
    MainForm->RecalcTabs(0, false);
    DM->XLSCalculator.recalculate();

    const bool switchesKnown = DM->TCh.isActive() && !DM->TCh.isEmpty();
    // Chapters 1 to 9 map to ChCosts[0] to ChCosts[8]. A chapter counts only when its En<k> field
    // exists and is true; an unknown switch table counts none.
    for (int k = 1; k <= 9; ++k) {
        const db::Field* on = switchesKnown ? DM->TCh.findField(QStringLiteral("En%1").arg(k)) : nullptr;
        if (on && on->asBoolean())
            ChCosts[k - 1] = fourDecimalsOrZero(DM->XLSCalculator.sheet(0).number(chapters::chapterTable(k).costCell));
        CostTotal += ChCosts[k - 1];
    }

    const bool projectKnown = DM->P.isActive() && !DM->P.isEmpty();
    const auto projectValue = [&](const char* field) {
        return projectKnown ? DM->P.fieldByName(QString::fromUtf8(field)).asFloat() : 0.0;
    };
    CurrentCoeff = fourDecimalsOrZero(projectValue("Договорный коэфф"));
    const double vat = projectValue("НДС");
    // A rate of 20 gives (20 + 100) / 100 = 1.2. No project, or a rate of 0 or less, takes
    // Money::fromCount(10000) instead.
    VatFactor = vat > 0 ? fourDecimalsOrZero((vat + 100) / 100) : Money::fromCount(10000);

    // The desired cost starts at the present price. For example, a total of 1000 with coefficient
    // 1.5 and factor 1.2 shows 1800.
    UserCost->setValue(
        fourDecimalsOrZero(CostTotal.toDouble() * CurrentCoeff.toDouble() * VatFactor.toDouble()).toDouble());
    DogCoeff->setValue(CurrentCoeff.toDouble());
}

void TKoeffCalcFrm::UserCostChange()
{
    // Setting the normalised value raises the change again.
    if (normalising_)
        return;
    {
        // The rollback restores normalising_ when the block ends, before ReCalc, so the next
        // change typed by the user is handled again.
        const QScopedValueRollback<bool> guard(normalising_, true);
        // An emptied edit becomes 0, and a cost at or above kMaxCost is held at kMaxCost. The
        // changed signals these setValue calls raise return at once.
        if (UserCost->isNull())
            UserCost->setValue(0.0);
        else if (UserCost->asFloat() >= kMaxCost)
            UserCost->setValue(kMaxCost);
    }
    // Runs once per change typed by the user, with the value already clamped.
    ReCalc();
}

void TKoeffCalcFrm::ReCalc()
{
    // The quotient is rounded before the VAT is divided out: that rounding
    // is part of the result.
    if (CostTotal == Money() || VatFactor == Money())
        return;
    // Worked through: a desired 1800 over a total of 1000 gives 1.8, and dividing by the factor
    // 1.2 then gives 1.5. A quotient Money cannot hold leaves the coefficient as it was.
    const std::optional<Money> perCost = toFourDecimals(UserCost->asFloat() / CostTotal.toDouble());
    if (!perCost)
        return;
    const std::optional<Money> coefficient = toFourDecimals(perCost->toDouble() / VatFactor.toDouble());
    if (!coefficient)
        return;
    DogCoeff->setValue(RoundExt(*coefficient, 4).toDouble());
}

void TKoeffCalcFrm::BTN_OkClick()
{
    // A coefficient picked keeps to the limits of one typed.
    if (const QString refused = MainForm->DOGOVOR_KOEFF->refusalOf(DogCoeff->value()); !refused.isEmpty()) {
        // A refused coefficient leaves the dialog open and the project untouched.
        ShowError(refused);
        return;
    }
    db::Query& project = DM->P;
    if (project.isActive()) {
        // Edit mode is entered only when the record is not in it already, so an edit in progress
        // is extended rather than restarted.
        if (!project.isEditing())
            project.edit();
        project.fieldByName(QStringLiteral("Договорный коэфф")).setAsFloat(DogCoeff->asFloat());
    }
    try {
        DM->ApplyChanges(true);
    } catch (const std::exception&) {
        // The coefficient is recalculated below all the same.
    }
    // The main form's handler recolours its coefficient box and recalculates the tabs without
    // applying; its sender argument is not used.
    MainForm->DOGOVOR_KOEFFChange(nullptr);
    accept();
}
