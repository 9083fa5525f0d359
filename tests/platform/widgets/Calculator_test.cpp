/*
 * Checks the calculator key by key. Each data row starts a Calculator at a value, feeds its keys
 * one character at a time through press, then compares the display text and result(). result() is
 * optional and is read with value_or(-1), so a row expecting -1 would also pass on an empty
 * result; the error test checks emptiness directly instead. The last test swaps the process-wide
 * format settings to check the shown decimal separator, then puts them back.
 */
#include "platform/format/FormatSettings.h"
#include "platform/widgets/Calculator.h"

#include <QTest>

using widgets::Calculator;

class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<double>("result");
        QTest::newRow("start value") << 12.5 << "" << "12.5" << 12.5;
        QTest::newRow("typing replaces it") << 12.5 << "7" << "7" << 7.0;
        // Operators apply left to right without precedence: 2+3 gives 5, then 5*4 gives 20.
        QTest::newRow("left to right") << 0.0 << "2+3*4=" << "20" << 20.0;
        QTest::newRow("on the start value") << 100.0 << "*1.2=" << "120" << 120.0;
        // With "-" still pending, the display shows the last operand 4, while result() already
        // finishes 10-4 = 6.
        QTest::newRow("pending is finished") << 0.0 << "10-4" << "4" << 6.0;
        QTest::newRow("decimals") << 0.0 << ".5+.25=" << "0.75" << 0.75;
        QTest::newRow("one point") << 0.0 << "1..5" << "1.5" << 1.5;
        QTest::newRow("erase") << 0.0 << "123<" << "12" << 12.0;
        // A second operator replaces the first, so this is 8 - 2 = 6.
        QTest::newRow("operator replaced") << 0.0 << "8+-2=" << "6" << 6.0;
        QTest::newRow("clear") << 5.0 << "9C" << "0" << 0.0;
        QTest::newRow("leading zero") << 0.0 << "007" << "7" << 7.0;
        // The sixteenth digit is dropped and the display keeps fifteen.
        QTest::newRow("fifteen digits") << 0.0 << "1234567890123456" << "123456789012345" << 123456789012345.0;
    }

    void keys()
    {
        QFETCH(double, start);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(double, result);
        Calculator c(start);
        for (QChar k : keys)
            c.press(char(k.unicode()));
        QCOMPARE(c.display(), display);
        QCOMPARE(c.result().value_or(-1), result);
    }

    void divisionByZeroIsAnErrorUntilCleared()
    {
        Calculator c;
        for (char k : {'5', '/', '0', '='})
            c.press(k);
        QVERIFY(c.hasError());
        QCOMPARE(c.display(), QStringLiteral("E"));
        // While in error there is no result at all.
        QVERIFY(!c.result());
        c.press('7');
        // Digits are ignored in error; only C clears it.
        QVERIFY(c.hasError());
        c.press('C');
        c.press('7');
        QCOMPARE(c.result().value_or(-1), 7.0);
    }

    void showsTheProcessDecimalSeparator()
    {
        const format::Settings saved = format::settings();
        // Under these settings the separator is a comma. It is used for the start value, and a
        // typed '.' is shown as ','.
        format::settings() = format::russianSettings();
        Calculator c(2.5);
        QCOMPARE(c.display(), QStringLiteral("2,5"));
        c.press('1');
        c.press('.');
        c.press('5');
        QCOMPARE(c.display(), QStringLiteral("1,5"));
        format::settings() = saved;
    }
};

QTEST_MAIN(CalculatorTest)
#include "Calculator_test.moc"
