/*
 * Builds a hint key from a control's names, puts the hints table of USER_DATA on that key's
 * record, and shows it in the global HintForm. ShowControlHint runs these steps in order: key,
 * locate, title, then the modal window. The window's close button later stores the text in
 * whatever record the table stands on.
 */
#include "chapters/SectionHint.h"

#include "chapters/THintForm.h"
#include "platform/db/Query.h"
#include "core/TUSER_DATA.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

QString ReplaceFirstIgnoringCase(const QString& text, const QString& what, const QString& with)
{
    // An empty `what` is found at 0, so `with` is inserted at the start of the text.
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString result = text;
    return result.replace(at, what.size(), with);
}

QString HintKey(const QWidget& control)
{
    const QWidget* container = control.parentWidget();
    const QWidget* outer = container ? container->parentWidget() : nullptr;
    // Without a container's container the name starts with "_" alone.
    const QString name = (outer ? outer->objectName() : QString()) + u'_' + control.objectName();
    return ReplaceFirstIgnoringCase(ReplaceFirstIgnoringCase(name, QStringLiteral("txt"), QStringLiteral("Ch")),
                                    QStringLiteral("RzTabControl"), QStringLiteral("Group"));
}

QString ControlCaption(const QWidget& control)
{
    if (const auto* box = qobject_cast<const QAbstractButton*>(&control))
        return box->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    return QString();
}

void LocateHint(const QString& key)
{
    db::Query& hints = USER_DATA->HINTS;
    hints.first();
    if (hints.locate(QStringLiteral("ID"), key, db::LocateOptions{.caseInsensitive = true}))
        return;
    // A new record has only its ID set, so the window opens on an empty description.
    hints.append();
    hints.fieldByName(QStringLiteral("ID")).setAsString(key);
}

void ShowLocatedHint()
{
    // The memo is cleared first so no text from the previous hint remains, even if reading the
    // description throws.
    HintForm->HintMemo->clear();
    HintForm->HintMemo->setPlainText(USER_DATA->HINTS.fieldByName(QStringLiteral("Description")).asString());
    HintForm->exec();
}

void ShowControlHint(const QWidget& control)
{
    LocateHint(HintKey(control));
    HintForm->HLabel->setText(ControlCaption(control));
    ShowLocatedHint();
}
