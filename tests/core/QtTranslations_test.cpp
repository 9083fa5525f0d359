/*
 * Checks that once InstallQtTranslations has run, the texts Qt draws itself come out in Russian:
 * the standard message-box buttons and the widget-based file dialog. initTestCase installs the
 * translations once, and they stay installed, so every later test sees them. The button test is
 * data-driven and carries each QMessageBox::StandardButton as an int.
 */
#include "core/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt's own texts in the program's language. Its own program: the
// translations stay installed for the rest of the process.
class QtTranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(InstallQtTranslations()); }

    void standardButtonsSpeakRussian_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "Да";
        QTest::newRow("No") << int(QMessageBox::No) << "Нет";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Отмена";
        QTest::newRow("Save") << int(QMessageBox::Save) << "Сохранить";
    }

    void standardButtonsSpeakRussian()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kerbo"), QStringLiteral("?"),
                        QMessageBox::StandardButton(button));
        // remove(u'&') drops the shortcut marker, so a translation written as "&Да" still compares
        // equal to "Да".
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(u'&'), text);
    }

    void theProgramsFileDialogSpeaksRussian()
    {
        QFileDialog dialog;
        // Forces Qt's own widget dialog, whose buttons and labels come from the installed
        // translations. The findChild below also relies on this dialog having a QDialogButtonBox.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // With AcceptSave the accept button reads Save rather than Open.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList texts;
        for (const QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
            texts << b->text().remove(u'&');
        // On failure the message lists every button text, joined by '|'.
        QVERIFY2(texts.contains(QStringLiteral("Сохранить")) && texts.contains(QStringLiteral("Отмена")),
                 qPrintable(texts.join(u'|')));
        QCOMPARE(dialog.labelText(QFileDialog::LookIn).remove(u'&'), QStringLiteral("Перейти к:"));
    }
};

QTEST_MAIN(QtTranslationsTest)

#include "QtTranslations_test.moc"
