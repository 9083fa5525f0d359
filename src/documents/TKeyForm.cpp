/*
 * Builds a tool window that lists the template keys on three tabs and lets the user copy one. Each
 * key is a read-only line edit or a list, registered in keyControls_ with its original palette;
 * eventFilter turns focus entering or leaving one into Edit1Enter or Edit1Exit, which highlight
 * it, toggle the copy button and write into all three description labels. Copying takes the
 * focused control's key text, through the hidden TmpEdit for lists, and each show the program
 * makes refills the customer list.
 */
#include "documents/TKeyForm.h"

#include "core/Paths.h"
#include "documents/KeyDescription.h"
#include "documents/TemplateKeys.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/KeepNormalState.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TKeyForm* KeyForm = nullptr;

using documents::BrowserControl;
using documents::BrowserPage;
using documents::KeyDescription;

namespace {

constexpr int kClientWidth = 443;
constexpr int kClientHeight = 335;
constexpr int kKeyColumnWidth = 168;
constexpr int kKeyControlHeight = 18;
constexpr int kFocusColour = 4227327;

// Dynamic property that carries each control's hint from makeKeyControl to DescribeKey.
const char* const kHintProperty = "keyHint";
const QString kCR = QStringLiteral("\r");

struct PageSpec {
    BrowserPage page;
    const char* caption;
    const char* description;
};
// The description field names the page's description label, found again by buildPages, and
// prefixes its key column's name, as in "Description1Keys".
constexpr PageSpec kPages[] = {
    {BrowserPage::Data, "Данные", "Description"},
    {BrowserPage::Totals, "Итоги", "Description1"},
    {BrowserPage::Customer, "Заказчик", "Description2"},
};

// For the key K this gives "Ключ - K", two breaks, "вставляет в текст документа " and a break;
// callers append the rest.
QString describeStart(const QString& key)
{
    return QStringLiteral("Ключ - ") + key + kCR + kCR + QStringLiteral("вставляет в текст документа ") + kCR;
}

QString sampleOf(QChar kind, int variant)
{
    static const QStringList dates = {QStringLiteral("01.01.2004"), QStringLiteral("01 месяц 2004"),
                                      QStringLiteral("01.01.04"), QStringLiteral("текущий год")};
    static const QStringList sums = {QStringLiteral("00,00"), QStringLiteral("00-00"),
                                     QStringLiteral("Прописью рублей, копеек")};
    // Every kind but 'D' gets the sum samples; QStringList::value gives an empty string for an
    // index out of range, such as -1 from an empty list.
    const QStringList& samples = kind == u'D' ? dates : sums;
    return samples.value(variant);
}

} // namespace

TKeyForm::TKeyForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("KeyForm"));
    setWindowTitle(QStringLiteral("Ключи автозаполнения для шаблонов"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setFixedSize(kClientWidth, kClientHeight);
    widgets::keepNormalState(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    BTN_Copy = new QPushButton(QStringLiteral("КОПИРОВАТЬ"), this);
    BTN_Copy->setObjectName(QStringLiteral("BTN_Copy"));
    // Clicking it must leave the key control focused: the copy takes that control.
    BTN_Copy->setFocusPolicy(Qt::NoFocus);
    BTN_Copy->setToolTip(QStringLiteral("Ctrl+C"));
    // Enabled only while a key control has the focus (Edit1Enter, Edit1Exit).
    BTN_Copy->setEnabled(false);
    BTN_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    BTN_Close->setObjectName(QStringLiteral("BTN_Close"));
    buttons->addWidget(BTN_Copy);
    buttons->addStretch(1);
    buttons->addWidget(BTN_Close);
    layout->addLayout(buttons);

    // Never shown; it holds a list's text so that the text can be selected and copied.
    TmpEdit = new QLineEdit(this);
    TmpEdit->setObjectName(QStringLiteral("TmpEdit"));
    TmpEdit->hide();

    buildPages();
    // buildPages must have run first: it sets UBox.
    setTabOrder(UBox, BTN_Close); // after the keys of every page, the last built
    connect(BTN_Copy, &QPushButton::clicked, this, [this] { BTN_CopyClick(); });
    connect(BTN_Close, &QPushButton::clicked, this, [this] { BTN_CloseClick(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { BTN_CloseClick(); });
    // Comes after buildPages, since it writes into the description labels found there.
    FormCreate();
}

void TKeyForm::buildPages()
{
    const std::vector<BrowserControl> controls = documents::BrowserControls();
    for (const PageSpec& spec : kPages) {
        auto* page = new QWidget(PageControl1);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(4);

        auto* column = new QFrame(page);
        column->setObjectName(QString::fromUtf8(spec.description) + QStringLiteral("Keys"));
        column->setFixedWidth(kKeyColumnWidth);
        column->setAutoFillBackground(true);
        QPalette panel = column->palette();
        panel.setColor(QPalette::Window, documents::windowsColour(documents::kKeyPanelColour));
        column->setPalette(panel);
        auto* keys = new QVBoxLayout(column);
        keys->setContentsMargins(4, 4, 4, 4);
        keys->setSpacing(1);
        // Keys keep the order of BrowserControls within each page.
        for (const BrowserControl& control : controls)
            if (control.page == spec.page)
                keys->addWidget(makeKeyControl(control, column));
        keys->addStretch(1);
        row->addWidget(column);

        auto* description = new KeyDescription(page);
        description->setObjectName(QString::fromUtf8(spec.description));
        row->addWidget(description, 1);
        PageControl1->addTab(page, QString::fromUtf8(spec.caption));
    }
    // findChild searches all descendants; setDescriptions uses all three, so each name in kPages
    // must reach a label.
    Description = findChild<KeyDescription*>(QStringLiteral("Description"));
    Description1 = findChild<KeyDescription*>(QStringLiteral("Description1"));
    Description2 = findChild<KeyDescription*>(QStringLiteral("Description2"));
}

QWidget* TKeyForm::makeKeyControl(const BrowserControl& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    // Names beginning with 'E' give a read-only edit showing the first variant; every other name
    // gives a list, whose first letter DescribeKey reads as its kind.
    if (control.name.startsWith(u'E')) {
        auto* edit = new QLineEdit(control.variants.value(0), parent);
        edit->setReadOnly(true);
        widget = edit;
    } else {
        auto* list = new QComboBox(parent);
        // A list with captions is editable; its "#ДОП" entries stand until LoadUserKeyList fills
        // it on show, and its own line edit gets the filter too, since that is where the focus
        // lands. The last such list built becomes UBox.
        if (control.captions != documents::Captions::None) {
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            for (int i = 1; i <= documents::CaptionCount(control.captions); ++i)
                list->addItem(QStringLiteral("#ДОП%1").arg(i));
            list->lineEdit()->installEventFilter(this);
            UBox = list;
        } else {
            list->addItems(control.variants);
        }
        list->setCurrentIndex(0);
        // Choosing another entry rewrites the description for it.
        connect(list, &QComboBox::activated, this, [this, list] { DateBox1Select(list); });
        widget = list;
    }
    widget->setObjectName(control.name);
    widget->setProperty(kHintProperty, control.hint);
    widget->setFixedHeight(kKeyControlHeight + 2);
    widget->installEventFilter(this);
    // The saved palette restores the control after highlighting; the map also tells keyControlOf
    // which widgets are key controls.
    keyControls_.emplace(widget, widget->palette());
    return widget;
}

void TKeyForm::showOver(QWidget* owner)
{
    if (owner) {
        const QRect area = owner->frameGeometry();
        // Centres the window on the owner: for a frame centred at (500, 400) the top-left goes to
        // (279, 233), as 443 / 2 is 221 and 335 / 2 is 167.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

QString TKeyForm::instructionText(const QString& lineBreak)
{
    return QStringList{QStringLiteral("Выберите нужный вам ключ"), QStringLiteral("и нажмите кнопку \"КОПИРОВАТЬ\"."),
                       QString(), QStringLiteral("Затем вы должны сделать вставку данного ключа в шаблон документа"),
                       QStringLiteral("через команду \"Вставить\".")}
        .join(lineBreak);
}

void TKeyForm::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    setDescriptions(instructionText(QStringLiteral("\r\n")));
}

void TKeyForm::showEvent(QShowEvent* event)
{
    // Only a show the program asks for reloads the list; one the window system sends, marked
    // spontaneous, keeps what is there.
    if (!event->spontaneous())
        LoadUserKeyList();
    QWidget::showEvent(event);
}

void TKeyForm::LoadUserKeyList()
{
    const ini::IniFile captions(paths().BasesPath + documents::kCaptionsFile);
    const QString section = documents::CaptionSection(documents::Captions::Customer);
    UBox->clear();
    for (int i = 1; i <= documents::CaptionCount(documents::Captions::Customer); ++i)
        UBox->addItem(u'#' + captions.readString(section, QStringLiteral("Edit%1").arg(i), documents::kBrowserMissingCaption) + u'#');
    UBox->setEditText(QString());
    UBox->setCurrentIndex(0);
}

void TKeyForm::setDescriptions(const QString& text)
{
    for (KeyDescription* label : {Description, Description1, Description2})
        label->setText(text);
}

void TKeyForm::setHighlight(QWidget* control, bool on)
{
    // Starts from the palette saved at creation, so turning the highlight off restores it exactly;
    // at() needs a registered control, which every caller in this file passes.
    QPalette palette = keyControls_.at(control);
    if (on) {
        const QColor colour = documents::windowsColour(kFocusColour);
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Button, colour);
    }
    control->setPalette(palette);
}

void TKeyForm::Edit1Enter(QWidget* control)
{
    setHighlight(control, true);
    BTN_Copy->setEnabled(true);
    DescribeKey(control);
}

void TKeyForm::Edit1Exit(QWidget* control)
{
    // Leaving restores the instructions, with bare carriage returns where FormCreate used CR LF.
    setDescriptions(instructionText(kCR));
    setHighlight(control, false);
    BTN_Copy->setEnabled(false);
}

void TKeyForm::DateBox1Select(QWidget* control)
{
    DescribeKey(control);
}

void TKeyForm::DescribeKey(QWidget* control)
{
    const QString name = control->objectName();
    const QString hint = control->property(kHintProperty).toString();
    auto* list = qobject_cast<QComboBox*>(control);
    const QString key = list ? list->currentText() : static_cast<QLineEdit*>(control)->text();
    const QChar kind = list ? name.at(0) : QChar(u'E');
    QString text = describeStart(key);
    if (kind == u'D' || kind == u'N') {
        const int variant = list->currentIndex();
        // Variant 3 of a date, "текущий год", stands alone; otherwise the hint and a sample
        // follow, so variant 0 of a date gives the hint, " в формате - " and "01.01.2004".
        if (kind == u'D' && variant == 3)
            text += sampleOf(kind, variant);
        else
            text += hint + kCR + QStringLiteral(" в формате - ") + sampleOf(kind, variant);
    } else if (kind == u'U') {
        text += kCR + QStringLiteral("текст строки ") + QString::number(list->currentIndex() + 1) + kCR + kCR
              + QStringLiteral("Справочника заказчиков");
    } else {
        text += hint;
    }
    setDescriptions(text);
}

void TKeyForm::BTN_CopyClick()
{
    // The focus may sit inside a control, as in an editable list's line edit; keyControlOf climbs
    // to the registered control, and focus anywhere else copies nothing.
    QWidget* control = keyControlOf(focusWidget());
    if (!control)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        edit->copy();
    } else {
        // A list has no selection of its own to copy, so its current text goes through the hidden
        // edit.
        TmpEdit->setText(static_cast<QComboBox*>(control)->currentText());
        TmpEdit->selectAll();
        TmpEdit->copy();
    }
    ShowCopiedMessage(control);
}

void TKeyForm::ShowCopiedMessage(QWidget* control)
{
    auto* list = qobject_cast<QComboBox*>(control);
    const QString key = list ? list->currentText() : static_cast<QLineEdit*>(control)->text();
    setDescriptions(QStringLiteral("Ключ ") + key + kCR + QStringLiteral("скопирован."));
}

void TKeyForm::BTN_CloseClick()
{
    close();
}

QWidget* TKeyForm::keyControlOf(QObject* object) const
{
    // Climbs the parents up to this form and no further, so a widget outside the form is never
    // taken for a key control.
    for (; object; object = object->parent()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && keyControls_.count(widget))
            return widget;
        if (object == this)
            break;
    }
    return nullptr;
}

bool TKeyForm::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C copies the whole key described, in a list too; an edit would
    // copy only its selection.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && keyControlOf(watched)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            BTN_CopyClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a list's popup taking the focus is no leaving of
        // the control; the focus comes back to it.
        const bool windowOrPopup = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        QWidget* control = keyControlOf(watched);
        // An editable list's own line edit reports its focus through the list.
        if (control && !windowOrPopup && watched == control) {
            if (event->type() == QEvent::FocusIn)
                Edit1Enter(control);
            else
                Edit1Exit(control);
        }
    }
    return QWidget::eventFilter(watched, event);
}
