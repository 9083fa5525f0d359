// Pictures of the reference books, the settings window, the notepad and the
// selector list editor at their stated sizes, left in the test artefacts
// folder, and a check that no caption or button text is cut off.

#include "TestProgram.h"
#include "chapters/ChapterFrames.h"
#include "chapters/TFrmTab3.h"
#include "chapters/TfrmValueListEditor.h"
#include "core/Paths.h"
#include "platform/widgets/DBComboBox.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TNotepadForm.h"
#include "support/ProgramTestMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// The folder comes from the build-time macro KERBO_ARTEFACT_DIR, so every picture of a run lands
// in one place; initTestCase creates that folder before any test writes to it.
QString artefact(const QString& name)
{
    return QStringLiteral(KERBO_ARTEFACT_DIR "/") + name;
}

// The texts of the window's visible labels and buttons that do not fit.
QStringList clippedTexts(QWidget* window)
{
    // A label is clipped when its one-line text is wider than its contents rectangle. Hidden,
    // word-wrapped and empty labels are skipped, because they cannot be cut off this way.
    QStringList clipped;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            clipped << label->text();
    }
    // A button is clipped when its size hint is more than one pixel wider than its real width. The
    // one pixel of slack stops rounding from failing a button that fits.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width() + 1)
            clipped << button->text();
    }
    // A group box title is measured with a fixed 16 pixels added and compared with the whole box
    // width. Unlike labels and buttons, an empty title is not skipped.
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (group->isVisibleTo(window) && group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
            clipped << group->title();
    }
    return clipped;
}

void shoot(QWidget* window, const QString& name)
{
    // Pending events are processed first so the layout and paint that follow show() or a tab
    // change are done before the grab. Without this, the picture could show a half-laid-out
    // window.
    QCoreApplication::processEvents();
    // The failure message is the file name, so a failed save says which picture was lost.
    QVERIFY2(window->grab().save(artefact(name)), qPrintable(name));
}

} // namespace

class RefbooksLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // mkpath also returns true when the folder already exists, so reruns do not fail here.
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR))); }

    void customersBook()
    {
        TestProgram program;
        AGENTS_Form->show();
        // The size is checked before any picture, so the clipping check below is made at the
        // window's stated size.
        QCOMPARE(AGENTS_Form->size(), QSize(847, 448));
        auto* pages = AGENTS_Form->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        const QStringList names = {QStringLiteral("customers-main.png"), QStringLiteral("customers-more.png"),
                                   QStringLiteral("customers-notes.png")};
        // One picture per tab page, with file names matched to pages by index.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            shoot(AGENTS_Form, names.at(page));
            // The clipped texts are collected a second time only to build the failure message,
            // joined with '|'.
            QVERIFY2(clippedTexts(AGENTS_Form).isEmpty(), qPrintable(clippedTexts(AGENTS_Form).join(u'|')));
        }
        AGENTS_Form->reject();
    }

    void contractorsBookWithItsKeyStrip()
    {
        TestProgram program;
        FIRMS_Form->show();
        QCOMPARE(FIRMS_Form->size(), QSize(737, 395));
        // A tab-reason FocusIn is sent to the sixth caption edit without really moving focus. The
        // form reacts to that event by showing its key strip, so the strip appears in the picture
        // and is checked for clipping too.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(FIRMS_Form->CaptionEdits[5], &in);
        shoot(FIRMS_Form, QStringLiteral("contractors.png"));
        QVERIFY2(clippedTexts(FIRMS_Form).isEmpty(), qPrintable(clippedTexts(FIRMS_Form).join(u'|')));
        FIRMS_Form->reject();
    }

    void settingsWindow()
    {
        TestProgram program;
        ConfigForm->show();
        QCOMPARE(ConfigForm->size(), QSize(537, 393));
        shoot(ConfigForm, QStringLiteral("settings.png"));
        QVERIFY2(clippedTexts(ConfigForm).isEmpty(), qPrintable(clippedTexts(ConfigForm).join(u'|')));
        ConfigForm->close();
    }

    void notepad()
    {
        TestProgram program;
        // The notepad is opened on a file from the bases folder, with its own window caption, as
        // the list editor uses it.
        NotepadForm->OpenFile(paths().BasesPath + QStringLiteral("Наименования работ.txt"), QStringLiteral("Редактор списка"));
        // This window's size is set here rather than checked against a stated one.
        NotepadForm->resize(441, 267);
        shoot(NotepadForm, QStringLiteral("notepad.png"));
        QVERIFY2(clippedTexts(NotepadForm).isEmpty(), qPrintable(clippedTexts(NotepadForm).join(u'|')));
        NotepadForm->close();
    }

    void listEditor()
    {
        TestProgram program;
        // The editor is given the selector combo box named Tab3_Sel2 as its list, so it shows real
        // entries in the picture.
        frmValueListEditor->setListSource(FrmTab3->findChild<widgets::DBComboBox*>(QStringLiteral("Tab3_Sel2")));
        frmValueListEditor->show();
        shoot(frmValueListEditor, QStringLiteral("list-editor.png"));
        QVERIFY2(clippedTexts(frmValueListEditor).isEmpty(), qPrintable(clippedTexts(frmValueListEditor).join(u'|')));
        frmValueListEditor->reject();
    }
};

KERBO_PROGRAM_TEST_MAIN(RefbooksLayoutTest)
#include "RefbooksLayout_test.moc"
