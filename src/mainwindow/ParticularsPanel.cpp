/*
 * Builds the particulars panel from the kParticulars table, in table order. Each entry yields a
 * caption (a label, or a flat button) and a data-aware control bound to one field of the project,
 * customer or contractor record. The entry's placement decides whether it stands under its caption
 * or shares a horizontal line. Every control is then looked up by object name and stored in the
 * matching TMainForm member.
 */
#include "mainwindow/ParticularsPanel.h"

#include "core/ProjectValues.h"
#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// makeControl picks the widget class from this.
enum class Kind {
    Edit,
    PartyEdit, // an edit with an ellipsis button (a reference book)
    List,      // a list of texts from a file, any text allowed, with an ellipsis button
    Date,
    Number,
};

// BuildParticularsPanel uses this: Above clears the open line, Left always opens a new one, and
// SameLine opens one only when no line is open.
enum class Caption {
    Above,    // a line of its own above the control
    Left,     // to the left of the control, starting a line
    SameLine, // to the left of the control, continuing the line before
};

enum class Record { Project, Customer, Contractor };

// name becomes the control's object name and its key for take(). field names a field of the data
// source that record selects.
struct Particular {
    const char* caption;
    const char* name;
    Record record;
    const char* field;
    Kind kind;
    Caption placement;
    const char* captionButton; // the caption is this flat button instead of a label
};

// Table order is screen order. A SameLine entry joins the line of the entry before it: "от"
// (CONF_SmetaDate) joins "№ сметы", giving one line of label, edit, label and date.
const Particular kParticulars[] = {
    {"Заказчик", "CONF_CLIENT", Record::Customer, "Полное наименование", Kind::PartyEdit, Caption::Above, nullptr},
    {"Подрядчик", "DBEditEh1", Record::Contractor, "Name", Kind::PartyEdit, Caption::Above, nullptr},
    {"Объект", "CONF_OBJECT", Record::Project, "З_Объект", Kind::Edit, Caption::Above, nullptr},
    {"Адрес объекта", "CONF_ADDR", Record::Project, "З_Адрес", Kind::Edit, Caption::Above, nullptr},
    {"Наименование работ", "CONF_WORKNAME", Record::Project, "Основание", Kind::List, Caption::Above, nullptr},
    {"Основание проектных работ", "Edit_Osnovanie", Record::Project, "З_Дополнительно", Kind::List, Caption::Above,
     nullptr},
    {"№ сметы", "CONF_SmetaNUM", Record::Project, "Номер", Kind::Edit, Caption::Left, nullptr},
    {"от", "CONF_SmetaDate", Record::Project, "Дата", Kind::Date, Caption::SameLine, nullptr},
    {"Составил", "CONF_SOSTAVITEL", Record::Project, "Пользователь", Kind::List, Caption::Above, nullptr},
    {"Договор №", "CONF_DogovorNUM", Record::Project, "Номер договора", Kind::Edit, Caption::Left,
     "BTN_DogovorClear"},
    {"от", "CONF_DogovorDate", Record::Project, "Дата договора", Kind::Date, Caption::SameLine, nullptr},
    {"Действ. коэф. инфляции -", "DOC_Inflation", Record::Project, "Действ коэфф инфляции", Kind::Number,
     Caption::Left, nullptr},
    {"на основании :", "DOC_Post", Record::Project, "Письмо", Kind::Edit, Caption::Above, nullptr},
};

constexpr int kControlHeight = 22;
constexpr int kDateWidth = 92;

// Record::Project, like any value outside the switch, falls through to the project data PData.
db::DataSource* sourceOf(Record record)
{
    switch (record) {
    case Record::Customer:
        return &DM->PAData;
    case Record::Contractor:
        return &DM->FAData;
    case Record::Project:
        break;
    }
    return &DM->PData;
}

// Every Kind has a case that sets control, so the shared settings at the end never see a null
// control.
QWidget* makeControl(const Particular& p, QWidget* parent)
{
    db::DataSource* source = sourceOf(p.record);
    const QString field = QString::fromUtf8(p.field);
    QWidget* control = nullptr;
    switch (p.kind) {
    case Kind::Edit:
    case Kind::PartyEdit: {
        auto* edit = new widgets::DBEdit(parent);
        if (p.kind == Kind::PartyEdit)
            edit->editButtons()->add(widgets::EditButtons::Ellipsis);
        edit->setDataSource(source);
        edit->setDataField(field);
        control = edit;
        break;
    }
    case Kind::List: {
        auto* list = new widgets::DBComboBox(parent);
        // Typed text that is not in the list is kept as the field's value.
        list->setLimitToList(false);
        list->setEmptyText(QString());
        list->editButtons()->add(widgets::EditButtons::Ellipsis);
        list->setDataSource(source);
        list->setDataField(field);
        control = list;
        break;
    }
    case Kind::Date: {
        auto* date = new widgets::DBDateEdit(parent);
        date->setDataSource(source);
        date->setDataField(field);
        date->setFixedWidth(kDateWidth);
        control = date;
        break;
    }
    case Kind::Number: {
        // The one number of the panel is the inflation coefficient.
        auto* number = new widgets::DBNumberEdit(parent);
        number->setDisplayFormat(QStringLiteral("0.00"));
        // The allowed range comes from kCoefficientRange, the same bounds used elsewhere for
        // coefficients.
        number->setRange(kCoefficientRange.least, kCoefficientRange.most);
        number->setDataSource(source);
        number->setDataField(field);
        control = number;
        break;
    }
    }
    // The object name is the key under which BuildParticularsPanel finds the control again.
    control->setObjectName(QString::fromUtf8(p.name));
    control->setFixedHeight(kControlHeight);
    return control;
}

// Most entries get a label named after the control plus "Label". An entry with captionButton gets
// a flat button instead, named by that field.
QWidget* makeCaption(const Particular& p, QWidget* parent)
{
    const QString text = QString::fromUtf8(p.caption);
    if (p.captionButton) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(QString::fromUtf8(p.captionButton));
        button->setFlat(true);
        button->setToolTip(QStringLiteral(" Убрать строку договора из сметы "));
        button->setFixedHeight(kControlHeight);
        return button;
    }
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(p.name) + QStringLiteral("Label"));
    return label;
}

// A missing name gives nullptr from value(), and a widget of another class gives nullptr from
// qobject_cast; either way the form member stays null, without an error.
template <typename T>
T* take(const QHash<QString, QWidget*>& made, const char* name)
{
    return qobject_cast<T*>(made.value(QString::fromUtf8(name)));
}

} // namespace

// The panel has a fixed width of 249 pixels, so long texts have to fit in the controls rather than
// widen the column.
void BuildParticularsPanel(TMainForm& form, QWidget* parent)
{
    form.ConfigPanel = new QFrame(parent);
    form.ConfigPanel->setObjectName(QStringLiteral("ConfigPanel"));
    form.ConfigPanel->setFrameShape(QFrame::StyledPanel);
    form.ConfigPanel->setFixedWidth(249);
    auto* column = new QVBoxLayout(form.ConfigPanel);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);

    QHash<QString, QWidget*> made;
    QHBoxLayout* line = nullptr;
    for (const Particular& p : kParticulars) {
        QWidget* caption = makeCaption(p, form.ConfigPanel);
        QWidget* control = makeControl(p, form.ConfigPanel);
        // Entries are keyed by object name; a second entry with the same name would replace the
        // first.
        made.insert(control->objectName(), control);
        // Only caption buttons are stored; labels are never looked up.
        if (p.captionButton)
            made.insert(caption->objectName(), caption);
        if (p.placement == Caption::Above) {
            column->addSpacing(4);
            column->addWidget(caption);
            column->addWidget(control);
            // Clearing the line makes a SameLine entry that follows an Above entry start a line of
            // its own.
            line = nullptr;
            continue;
        }
        // For "Договор №" (Left) a new line is opened: flat button, number edit; the following
        // "от" (SameLine) adds its caption and date to it.
        if (p.placement == Caption::Left || !line) {
            column->addSpacing(4);
            line = new QHBoxLayout;
            line->setSpacing(4);
            column->addLayout(line);
        }
        line->addWidget(caption);
        // Dates keep their fixed width (stretch 0); other controls take the line's spare width
        // (stretch 1).
        line->addWidget(control, p.kind == Kind::Date ? 0 : 1);
    }
    // The trailing stretch keeps all lines at the top when the panel is taller than its contents.
    column->addStretch(1);

    form.CONF_CLIENT = take<widgets::DBEdit>(made, "CONF_CLIENT");
    form.DBEditEh1 = take<widgets::DBEdit>(made, "DBEditEh1");
    form.CONF_OBJECT = take<widgets::DBEdit>(made, "CONF_OBJECT");
    form.CONF_ADDR = take<widgets::DBEdit>(made, "CONF_ADDR");
    form.CONF_WORKNAME = take<widgets::DBComboBox>(made, "CONF_WORKNAME");
    form.Edit_Osnovanie = take<widgets::DBComboBox>(made, "Edit_Osnovanie");
    form.CONF_SmetaNUM = take<widgets::DBEdit>(made, "CONF_SmetaNUM");
    form.CONF_SmetaDate = take<widgets::DBDateEdit>(made, "CONF_SmetaDate");
    form.CONF_SOSTAVITEL = take<widgets::DBComboBox>(made, "CONF_SOSTAVITEL");
    form.BTN_DogovorClear = take<QPushButton>(made, "BTN_DogovorClear");
    form.CONF_DogovorNUM = take<widgets::DBEdit>(made, "CONF_DogovorNUM");
    form.CONF_DogovorDate = take<widgets::DBDateEdit>(made, "CONF_DogovorDate");
    form.DOC_Inflation = take<widgets::DBNumberEdit>(made, "DOC_Inflation");
    form.DOC_Post = take<widgets::DBEdit>(made, "DOC_Post");
}
