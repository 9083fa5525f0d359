/*
 * Fills chapter frames from the layout file and copies default values between the defaults file
 * and the controls. Each routine takes the frame as the parent of the given tab control. It then
 * walks the entry numbers k and finds controls by names built from n and k, skipping any name
 * whose control is missing or of another kind. The quantity and switch controls are reached only
 * through two function-local lookups. SetChapterQuantityControls fills them, and until then both
 * yield null, so load and save pass those controls over. Selectors and quantities read and write
 * numbers only through valueOf and setValueOf, which handle list and edit controls alone.
 */
#include "chapters/ChapterLayoutFiles.h"

#include "chapters/VariantNumber.h"
#include "core/Paths.h"
#include "core/ProjectValues.h"
#include "core/TDM.h"
#include "platform/db/Field.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/EditControl.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>

#include <stdexcept>
#include <utility>

namespace {

// Captions and list items are read for entries 1 to 100, but defaults only for 1 to 60. Rows 61 to
// 100 therefore get captions but never a stored state.
constexpr int kLayoutEntries = 100;
constexpr int kDefaultsEntries = 60;
const QString kMissing = QStringLiteral("---");
const QString kMain = QStringLiteral("MAIN");

QString sectionOf(int n)
{
    // For example, chapter 3 reads and writes section "TAB3".
    return QStringLiteral("TAB%1").arg(n);
}

QString txtName(int n, int k)
{
    // For example, txtName(2, 5) is "Tab2_txt5". The same pattern gives "Tab2_Ch5" for rows and
    // "Tab2_Sel5" for selectors.
    return QStringLiteral("Tab%1_txt%2").arg(n).arg(k);
}

QString rowName(int n, int k)
{
    return QStringLiteral("Tab%1_Ch%2").arg(n).arg(k);
}

QString selectorName(int n, int k)
{
    return QStringLiteral("Tab%1_Sel%2").arg(n).arg(k);
}

// One section of a layout file read once: its keys, letter case aside, with
// the first value of each.
class Section {
public:
    // When keys differ only in letter case, the one listed first by readSection keeps its value
    // and later ones are ignored.
    Section(const ini::IniFile& file, const QString& section)
    {
        for (const QString& key : file.readSection(section)) {
            const QString folded = key.toCaseFolded();
            if (!values_.contains(folded))
                values_.insert(folded, file.readString(section, key, QString()));
        }
    }

    QString value(const QString& key, const QString& defaultValue) const
    {
        // The key is case-folded here as it was on storing, so "Tab1_Ch2" finds a key written
        // "TAB1_CH2".
        return values_.value(key.toCaseFolded(), defaultValue);
    }

private:
    QHash<QString, QString> values_;
};

template <typename T>
T* control(QWidget* frame, const QString& name)
{
    // findChild searches all descendants of the frame and returns null for a name whose object is
    // not a T. A null frame gives null, so every control is skipped.
    return frame ? frame->findChild<T*>(name) : nullptr;
}

std::function<QWidget*(int)>& quantityLookup()
{
    // The lookups are function-local statics, so they exist on first use whatever the static
    // initialisation order. They stay empty until SetChapterQuantityControls.
    static std::function<QWidget*(int)> lookup;
    return lookup;
}

std::function<QCheckBox*(int)>& switchLookup()
{
    static std::function<QCheckBox*(int)> lookup;
    return lookup;
}

// The main window's quantity and switch of chapter c.
QWidget* quantityControl(int c)
{
    // An empty std::function tests false, so null comes back before the lookups are installed.
    return quantityLookup() ? quantityLookup()(c) : nullptr;
}

QCheckBox* switchControl(int c)
{
    return switchLookup() ? switchLookup()(c) : nullptr;
}

// The number a selector or quantity holds: its bound field's (null reads 0),
// or its own value when it has no field.
double valueOf(const QWidget* control)
{
    if (const auto* list = qobject_cast<const widgets::DBComboBox*>(control))
        return list->field() ? list->field()->asFloat() : VariantNumber(list->value()).value_or(0);
    if (const auto* edit = qobject_cast<const widgets::EditControl*>(control))
        return edit->field() ? edit->field()->asFloat() : VariantNumber(edit->value()).value_or(0);
    // Any other control, null included, reads 0.
    return 0;
}

// A default that its control does not take: a failure of the routine.
class RefusedDefault : public std::range_error {
public:
    RefusedDefault()
        : std::range_error("default out of range")
    {
    }
};

// Sets a selector or quantity as if chosen or typed; a control of another
// kind is skipped. Throws RefusedDefault for a value the control refuses.
void setValueOf(QWidget* control, double value)
{
    // A list takes the value without a check. An edit is asked first and throws before setting, so
    // a refused edit keeps its old value.
    if (auto* list = qobject_cast<widgets::DBComboBox*>(control)) {
        list->setValue(value);
    } else if (auto* edit = qobject_cast<widgets::EditControl*>(control)) {
        if (!edit->refusalOf(value).isEmpty())
            throw RefusedDefault();
        edit->setValue(value);
    }
}

QString quantityName(int chapter)
{
    // For example, chapter 4's quantity is key "Tab4Field" in section "MAIN".
    return QStringLiteral("Tab%1Field").arg(chapter);
}

QString switchKey(int chapter)
{
    return QStringLiteral("Tab%1Enabled").arg(chapter);
}

ini::IniFile defaultsFile()
{
    // Each call opens its own IniFile object on the bases folder's defaults file.
    return ini::IniFile(paths().BasesPath + QStringLiteral("autoexec.ini"));
}

} // namespace

void SetChapterQuantityControls(std::function<QWidget*(int)> quantity, std::function<QCheckBox*(int)> chapterSwitch)
{
    // Passing empty functions empties the lookups again.
    quantityLookup() = std::move(quantity);
    switchLookup() = std::move(chapterSwitch);
}

void LoadTabStrings(int n, QWidget* tabControl)
{
    const ini::IniFile file(paths().BasesPath + QStringLiteral("strres.ini"));
    const Section section(file, sectionOf(n));
    // A tab control without a parent gives a null frame, and then nothing is set.
    QWidget* frame = tabControl->parentWidget();
    for (int k = 1; k <= kLayoutEntries; ++k) {
        if (auto* line = control<QLabel>(frame, txtName(n, k)))
            line->setText(u' ' + section.value(txtName(n, k), kMissing));
        // A Tab<n>_Ch<k> name may be a caption-row label or a check box. The label is tried first
        // and gets the leading space; the box does not.
        if (auto* caption = control<QLabel>(frame, rowName(n, k)))
            caption->setText(u' ' + section.value(rowName(n, k), kMissing));
        else if (auto* box = control<QCheckBox>(frame, rowName(n, k)))
            box->setText(section.value(rowName(n, k), kMissing));
        // Items come from keys "Tab<n>_Sel<k>:j" and their keys from ":Kj". An empty item skips
        // both, so the two lists stay aligned. For example, ":1"="A", an empty ":2" and ":3"="B"
        // give items [A, B] with keys [K1, K3]. A missing ":Kj" adds an empty key.
        if (auto* list = control<widgets::DBComboBox>(frame, selectorName(n, k))) {
            QStringList items;
            QStringList keys;
            for (int j = 1; j <= kLayoutEntries; ++j) {
                const QString item = section.value(selectorName(n, k) + QStringLiteral(":%1").arg(j), QString());
                if (item.isEmpty())
                    continue;
                items << item;
                keys << section.value(selectorName(n, k) + QStringLiteral(":K%1").arg(j), QString());
            }
            list->setLists(items, keys);
        }
    }
}

void LoadTabDefaults(int n, QWidget* tabControl)
{
    // The defaults are set in this order: factor boxes and selectors per k, then all nine
    // quantities, then all nine switches, then the apply. A throw at any step skips every later
    // step, the apply included.
    const ini::IniFile file = defaultsFile();
    const QString section = sectionOf(n);
    QWidget* frame = tabControl->parentWidget();
    try {
        for (int k = 1; k <= kDefaultsEntries; ++k) {
            if (auto* box = control<QCheckBox>(frame, rowName(n, k)))
                box->setChecked(file.readBool(section, rowName(n, k), false));
            // A missing key gives 0, and it is set like a typed value. If the edit refuses 0, the
            // call ends at this row.
            setValueOf(control<QWidget>(frame, selectorName(n, k)),
                       file.readFloat(section, selectorName(n, k) + QStringLiteral(":0"), 0));
        }
        for (int c = 1; c <= 9; ++c) {
            // Out of its range a quantity would make a project that the
            // program refuses to open (and, huge, no sum at all).
            const double quantity = file.readFloat(kMain, quantityName(c), 0);
            // A missing quantity key reads 0, so a 0 outside the range also ends the call before
            // the switches are set.
            if (!QuantityRange(c).contains(quantity))
                throw RefusedDefault();
            // A null control from the lookup is skipped by setValueOf, because qobject_cast of
            // null gives null.
            setValueOf(quantityControl(c), quantity);
        }
        for (int c = 1; c <= 9; ++c)
            if (QCheckBox* box = switchControl(c))
                box->setChecked(file.readBool(kMain, switchKey(c), false));
        // The apply runs only when every default before it was taken.
        DM->ApplyChanges(true);
    } catch (...) {
        // Defaults are applied silently: what was set stays set, the rest of
        // this chapter's call is skipped.
    }
}

void SaveTabDefaults(int n, QWidget* tabControl)
{
    // Not mutable, unlike in loading, because this routine writes.
    ini::IniFile file = defaultsFile();
    const QString section = sectionOf(n);
    QWidget* frame = tabControl->parentWidget();
    // This mirrors LoadTabDefaults key for key, with no try block, so write errors propagate to
    // the caller.
    for (int k = 1; k <= kDefaultsEntries; ++k) {
        if (auto* box = control<QCheckBox>(frame, rowName(n, k)))
            file.writeBool(section, rowName(n, k), box->isChecked());
        QWidget* selector = control<QWidget>(frame, selectorName(n, k));
        // Only the two kinds that setValueOf can set back are written. Any other control under a
        // selector name leaves its key untouched.
        if (qobject_cast<widgets::DBComboBox*>(selector) || qobject_cast<widgets::EditControl*>(selector))
            file.writeFloat(section, selectorName(n, k) + QStringLiteral(":0"), valueOf(selector));
    }
    // All nine quantities and switches are written on every chapter's save, whatever n is.
    for (int c = 1; c <= 9; ++c)
        if (QWidget* quantity = quantityControl(c))
            file.writeFloat(kMain, quantityName(c), valueOf(quantity));
    for (int c = 1; c <= 9; ++c)
        if (QCheckBox* box = switchControl(c))
            file.writeBool(kMain, switchKey(c), box->isChecked());
}
