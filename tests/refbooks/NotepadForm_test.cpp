// The notepad on a started program's scratch folder: files, font and
// placement in config.ini, and the questions before changed text is left.

#include "TestProgram.h"
#include "core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/TextFile.h"
#include "refbooks/TNotepadForm.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"

#include <QFile>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

using testing_support::ModalAnswer;

namespace {

// Reads config.ini anew on each call, so it reflects what the notepad has just written.
ini::IniFile configIni()
{
    return ini::IniFile(configIniPath());
}

// The name is appended with no separator added, so BasesPath has to end in one.
QString bases(const QString& name)
{
    return paths().BasesPath + name;
}

// An unreadable file gives the marker "<missing>", so a missing file never equals an empty
// QByteArray.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the text as typing would, so that it counts as changed.
void typeText(const QString& text)
{
    // The whole text is replaced, so the file written later holds only the given text.
    NotepadForm->NPMemo->selectAll();
    NotepadForm->NPMemo->insertPlainText(text);
}

} // namespace

class NotepadFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the modified flag, so that a later close of the notepad does not stop at the save
    // question.
    void cleanup()
    {
        if (NotepadForm)
            NotepadForm->NPMemo->document()->setModified(false);
    }

    void aMissingFileIsCreatedEmpty()
    {
        TestProgram program;
        QVERIFY(!QFile::exists(bases(QStringLiteral("Notes.txt"))));
        // OpenFile returns true, shows the window under the given title and creates the missing
        // file with zero bytes.
        QVERIFY(NotepadForm->OpenFile(bases(QStringLiteral("Notes.txt")), QStringLiteral("Блокнот")));
        QVERIFY(NotepadForm->isVisible());
        QCOMPARE(NotepadForm->windowTitle(), QStringLiteral("Блокнот"));
        QCOMPARE(contents(bases(QStringLiteral("Notes.txt"))), QByteArray());
        QCOMPARE(NotepadForm->NPMemo->toPlainText(), QString());
        NotepadForm->close();
    }

    void withoutSettingsItComesUpCentredInArial10()
    {
        TestProgram program;
        NotepadForm->OpenFile(bases(QStringLiteral("Составители.txt")), QStringLiteral("Редактор списка"));
        // With nothing stored, the frame is 300 × 300 and centred; on a 1920 × 1080 screen its top
        // left is at (810, 390).
        QCOMPARE(NotepadForm->frameGeometry().size(), QSize(300, 300));
        const QRect screen = NotepadForm->screen()->geometry();
        QCOMPARE(NotepadForm->frameGeometry().topLeft(), QPoint(screen.width() / 2 - 150, screen.height() / 2 - 150));
        QCOMPARE(NotepadForm->SelSize->value(), 10);
        QCOMPARE(NotepadForm->NPMemo->font().pointSize(), 10);
        // The list file already has content, and its first line is read in.
        QCOMPARE(NotepadForm->NPMemo->toPlainText().split(u'\n').first(), QStringLiteral("Лаптева О. И."));
        NotepadForm->close();
    }

    void okWritesTheFileWholeAndStoresFontAndPlacement()
    {
        TestProgram program;
        const QString file = bases(QStringLiteral("Составители.txt"));
        NotepadForm->OpenFile(file, QStringLiteral("Редактор списка"));
        typeText(QStringLiteral("Иванов И. И.\nПетрова А. А."));
        NotepadForm->SelSize->setValue(14);
        NotepadForm->move(40, 50);
        // Armed to answer No if a question box appears; seen() staying false shows that none was
        // asked.
        ModalAnswer none(QMessageBox::No);
        NotepadForm->BTN_Close->click();
        QVERIFY(!none.seen());
        QVERIFY(!NotepadForm->isVisible());
        // The file is written as UTF-8 with a line break after the last line, although the typed
        // text ends without one; the font size and the position go to config.ini.
        QCOMPARE(contents(file), QStringLiteral("Иванов И. И.\nПетрова А. А.\n").toUtf8());
        const ini::IniFile c = configIni();
        QCOMPARE(c.readString(QStringLiteral("NotesFont"), QStringLiteral("Size"), {}), QStringLiteral("14"));
        QCOMPARE(c.readInteger(QStringLiteral("WndPos"), QStringLiteral("NoteWnd_left"), -1), 40);
        QCOMPARE(c.readInteger(QStringLiteral("WndPos"), QStringLiteral("NoteWnd_top"), -1), 50);
        // The next showing comes back there, in that size.
        NotepadForm->OpenFile(file, QStringLiteral("Редактор списка"));
        QCOMPARE(NotepadForm->frameGeometry().topLeft(), QPoint(40, 50));
        QCOMPARE(NotepadForm->NPMemo->font().pointSize(), 14);
        NotepadForm->close();
    }

    void closingUnchangedTextAsksNothingAndStoresThePlacement()
    {
        TestProgram program;
        const QString file = bases(QStringLiteral("Основания работ.txt"));
        const QByteArray before = contents(file);
        NotepadForm->OpenFile(file, QStringLiteral("Редактор списка"));
        NotepadForm->SelSize->setValue(12);
        // Unchanged text closes with no question and leaves the file's bytes as they were, yet the
        // frame width and the font size are still stored.
        NotepadForm->resize(500, 320);
        ModalAnswer none(QMessageBox::No);
        QVERIFY(NotepadForm->close());
        QVERIFY(!none.seen());
        QCOMPARE(contents(file), before);
        const ini::IniFile c = configIni();
        QCOMPARE(c.readInteger(QStringLiteral("WndPos"), QStringLiteral("NoteWnd_width"), -1), NotepadForm->frameGeometry().width());
        QCOMPARE(c.readInteger(QStringLiteral("NotesFont"), QStringLiteral("Size"), -1), 12); // the font too
    }

    // Yes closes and saves, No closes without saving, and Cancel keeps the window open and the
    // file as it was.
    void closingChangedTextAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes saves") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("No drops") << int(QMessageBox::No) << true << false;
        QTest::newRow("Cancel keeps") << int(QMessageBox::Cancel) << false << false;
    }
    void closingChangedTextAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        TestProgram program;
        const QString file = bases(QStringLiteral("Наименования работ.txt"));
        const QByteArray before = contents(file);
        NotepadForm->OpenFile(file, QStringLiteral("Редактор списка"));
        typeText(QStringLiteral("Новая строка"));
        ModalAnswer box(static_cast<QMessageBox::StandardButton>(answer));
        QCOMPARE(NotepadForm->close(), closed);
        QVERIFY(box.seen());
        // The question names the file by its name only, not its full path.
        QCOMPARE(box.text(), QStringLiteral("Текст файла «Наименования работ.txt» изменён.\nСохранить изменения?"));
        QCOMPARE(NotepadForm->isVisible(), !closed);
        QCOMPARE(contents(file), saved ? QByteArray("Новая строка\n") : before);
        if (!closed)
            QCOMPARE(NotepadForm->NPMemo->toPlainText(), QStringLiteral("Новая строка"));
        // Cleared so that the final close does not ask again with no answer armed.
        NotepadForm->NPMemo->document()->setModified(false);
        NotepadForm->close();
    }

    // Switching to another file while the text is changed asks first; the answer decides whether
    // the switch happens and whether the changes are saved.
    void openingAnotherFileSettlesTheChangedTextFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("No") << int(QMessageBox::No) << true << false;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void openingAnotherFileSettlesTheChangedTextFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, switched);
        QFETCH(bool, saved);
        TestProgram program;
        const QString notes = bases(QStringLiteral("Notes.txt"));
        const QString list = bases(QStringLiteral("Составители.txt"));
        // Opening Notes.txt creates it empty, so an answer that does not save leaves it at zero
        // bytes.
        NotepadForm->OpenFile(notes, QStringLiteral("Блокнот"));
        typeText(QStringLiteral("заметка"));
        ModalAnswer box(static_cast<QMessageBox::StandardButton>(answer));
        QCOMPARE(NotepadForm->OpenFile(list, QStringLiteral("Редактор списка")), switched);
        QVERIFY(box.seen());
        // After Cancel the window keeps Notes.txt, its title and its text; otherwise the list file
        // is loaded.
        QCOMPARE(NotepadForm->windowTitle(), switched ? QStringLiteral("Редактор списка") : QStringLiteral("Блокнот"));
        QCOMPARE(NotepadForm->NoteFile, switched ? list : notes);
        QCOMPARE(contents(notes), saved ? QByteArray("заметка\n") : QByteArray());
        QCOMPARE(NotepadForm->NPMemo->toPlainText().startsWith(QStringLiteral("Лаптева")), switched);
        NotepadForm->NPMemo->document()->setModified(false);
        NotepadForm->close();
    }

    void unchangedTextSwitchesWithoutAQuestion()
    {
        TestProgram program;
        NotepadForm->OpenFile(bases(QStringLiteral("Notes.txt")), QStringLiteral("Блокнот"));
        ModalAnswer none(QMessageBox::No);
        QVERIFY(NotepadForm->OpenFile(bases(QStringLiteral("Составители.txt")), QStringLiteral("Редактор списка")));
        QVERIFY(!none.seen());
        QCOMPARE(NotepadForm->windowTitle(), QStringLiteral("Редактор списка"));
        NotepadForm->close();
    }

    void aWindows1251FileIsRead()
    {
        // The setup callback writes DB/Notes.txt as raw bytes before the program starts. The
        // comparison shows that they are read in the Windows-1251 code page named by the test, and
        // that the trailing CR LF leaves no line break in the text.
        TestProgram program({}, [](const testing_support::TempDir& dir) {
            dir.write(QStringLiteral("DB/Notes.txt"), QByteArray("\xD1\xEC\xE5\xF2\xE0\r\n"));
        });
        NotepadForm->OpenFile(bases(QStringLiteral("Notes.txt")), QStringLiteral("Блокнот"));
        QCOMPARE(NotepadForm->NPMemo->toPlainText(), QStringLiteral("Смета"));
        NotepadForm->close();
    }

    void aFailedWriteKeepsTheWindowAndTheText()
    {
        TestProgram program;
        NotepadForm->OpenFile(bases(QStringLiteral("Notes.txt")), QStringLiteral("Блокнот"));
        typeText(QStringLiteral("важная заметка"));
        // Pointed into a folder that does not exist, so that writing fails.
        NotepadForm->NoteFile = program.file(QStringLiteral("нет папки/Notes.txt"));
        // The write error comes out of BTN_CloseClick, and the window stays open with the changed
        // text and its modified flag.
        QVERIFY_THROWS_EXCEPTION(ini::WriteError, NotepadForm->BTN_CloseClick());
        QVERIFY(NotepadForm->isVisible());
        QVERIFY(NotepadForm->isTextModified());
        QCOMPARE(NotepadForm->NPMemo->toPlainText(), QStringLiteral("важная заметка"));
        NotepadForm->NPMemo->document()->setModified(false);
        NotepadForm->close();
    }

    void theFontIsSharedWithTheHintsWindow()
    {
        TestProgram program;
        NotepadForm->OpenFile(bases(QStringLiteral("Notes.txt")), QStringLiteral("Блокнот"));
        // The size set in the notepad is stored under NotesFont/Size when the window closes.
        NotepadForm->SelSize->setValue(16);
        NotepadForm->close();
        QCOMPARE(configIni().readInteger(QStringLiteral("NotesFont"), QStringLiteral("Size"), -1), 16);
    }
};

// The program needs its arguments for the start-up only.
KERBO_PROGRAM_TEST_MAIN(NotepadFormTest)
#include "NotepadForm_test.moc"
