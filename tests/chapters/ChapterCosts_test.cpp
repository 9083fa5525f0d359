// The chapter costs and the estimate total through the real calculation
// workbook as the chapter frames change it: each row of the table clicks a
// factor or chooses a selector in a switched-on chapter with a quantity, and
// expects the cost of the independent pricing model.

#include "ChapterFrameSupport.h"
#include "PricingModel.h"
#include "ProgramTestCase.h"
#include "core/EstimateCalculation.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"

#include <QComboBox>

#include <cmath>

namespace {

void enterQuantity(int n, double quantity)
{
    DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).setAsBoolean(true);
    DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(n)).setAsFloat(quantity);
    DM->ApplyChanges(true);
}

double shownCost(int n)
{
    return StoredEstimate().ChapterCosts[size_t(n - 1)].toDouble();
}

double kopecks(double roubles)
{
    return std::round(roubles * 100) / 100;
}

// The estimate reads costs rounding upwards, so a kopeck more may show.
bool closeTo(double shown, double expected)
{
    return std::abs(shown - kopecks(expected)) <= 0.011;
}

// "E31=0.8 E45=1.15" as cells and values.
std::map<QString, double> cellsOf(const QString& text)
{
    std::map<QString, double> cells;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts))
        cells[item.section(u'=', 0, 0)] = item.section(u'=', 1).toDouble();
    return cells;
}

} // namespace

class ChapterCostsTest : public ProgramTestCase {
    Q_OBJECT

private slots:
    void costsFollowTheFactorsAndSelectors_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("action"); // a check box clicked, or a list and the key chosen
        QTest::addColumn<QString>("cells");  // the written cells the cost then rests on
        QTest::newRow("1 factor") << 1 << 1000.0 << "Ch1" << "E31=0.8";
        QTest::newRow("1 factor three") << 1 << 1000.0 << "Ch3" << "E33=0.3";
        QTest::newRow("1 kind") << 1 << 3758.0 << "Sel2 1,3" << "E45=1.3";
        QTest::newRow("2 share") << 2 << 2500.0 << "Sel2 40" << "E68=40";
        QTest::newRow("3 factor") << 3 << 800.0 << "Ch8" << "E107=1.4";
        QTest::newRow("4 factor") << 4 << 3.0 << "Ch4" << "E126=1.4";
        QTest::newRow("5 share") << 5 << 200.3887 << "Sel1 90" << "E160=90";
        QTest::newRow("6 pumps") << 6 << 2.0 << "Sel3 1,2" << "E226=1.2";
        QTest::newRow("7 factor") << 7 << 1500.0 << "Ch2" << "E255=0.7";
        QTest::newRow("8 option") << 8 << 4.0 << "Ch4" << "E287=1.7";
        QTest::newRow("9 factor") << 9 << 10.0 << "Ch5" << "E205=1.16";
    }

    void costsFollowTheFactorsAndSelectors()
    {
        QFETCH(int, chapter);
        QFETCH(double, quantity);
        QFETCH(QString, action);
        QFETCH(QString, cells);
        shownFrame(chapter);
        enterQuantity(chapter, quantity);
        std::map<QString, double> before;
        if (chapter == 6)
            before[QStringLiteral("E226")] = 1; // the empty project's two pumps
        const double plain = pricing::chapterCost(chapter, quantity, before);
        QVERIFY(plain > 0);
        QVERIFY2(closeTo(shownCost(chapter), plain), qPrintable(QString::number(shownCost(chapter))));

        const QStringList parts = action.split(u' ');
        const QString control = QStringLiteral("Tab%1_%2").arg(chapter).arg(parts[0]);
        if (parts.size() == 1) {
            clickBox(controlOf<widgets::DBCheckBox>(chapter, control));
        } else {
            auto* list = controlOf<widgets::DBComboBox>(chapter, control);
            list->setItemIndex(list->keys().indexOf(parts[1]));
        }
        std::map<QString, double> after = cellsOf(cells);
        after.insert(before.begin(), before.end());
        const double cost = pricing::chapterCost(chapter, quantity, after);
        QVERIFY(std::abs(cost - plain) > 0.01); // the action moves the cost
        QVERIFY2(closeTo(shownCost(chapter), cost), qPrintable(QString::number(shownCost(chapter))));
        // The total in the main window: no coefficient, VAT 20 %.
        QVERIFY(std::abs(StoredEstimate().EstimateTotal.toDouble() - shownCost(chapter) * 1.2) <= 0.011);
        QCOMPARE(MainForm->AllCost->value().toDouble(), StoredEstimate().EstimateTotal.toDouble());
    }

    // Chosen in the drop-down as a user does, on a desktop with either
    // decimal separator: the list keys "1,15" etc. are the file's.
    void everyKindOfConstructionCosts_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("kind");
        QTest::newRow("new") << 0 << 1.0;
        QTest::newRow("re-equipment") << 1 << 1.15;
        QTest::newRow("reconstruction") << 2 << 1.2;
        QTest::newRow("without stopping") << 3 << 1.3;
    }

    void everyKindOfConstructionCosts()
    {
        QFETCH(int, item);
        QFETCH(double, kind);
        shownFrame(1);
        enterQuantity(1, 1000);
        auto* kinds = controlOf<widgets::DBComboBox>(1, QStringLiteral("Tab1_Sel2"));
        kinds->comboBox()->setCurrentIndex(item);
        emit kinds->comboBox()->activated(item);
        QCOMPARE(kinds->itemIndex(), item);
        QCOMPARE(kinds->field()->asFloat(), kind);
        const double cost = pricing::chapterCost(1, 1000, cellsOf(QStringLiteral("E45=%1").arg(kind)));
        QVERIFY2(closeTo(shownCost(1), cost), qPrintable(QString::number(shownCost(1))));
    }
};

QTEST_MAIN(ChapterCostsTest)
#include "ChapterCosts_test.moc"
