#include "platform/widgets/DBComboBox.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/format/NumberText.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/EditButtons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace widgets {

namespace {

// A combo box that tells when its list opens and closes.
class ListBox : public QComboBox {
public:
    ListBox(QWidget* parent, std::function<void()> opening, std::function<void()> closed)
        : QComboBox(parent)
        , opening_(std::move(opening))
        , closed_(std::move(closed))
    {
    }

    void showPopup() override
    {
        opening_();
        QComboBox::showPopup();
    }

    void hidePopup() override
    {
        // Hiding the box hides a list that is not open, too: no close-up then.
        const bool open = view()->isVisible();
        QComboBox::hidePopup();
        // The choice made in the list is stored right after the list hides;
        // the close-up comes once that is done.
        if (open)
            QMetaObject::invokeMethod(this, closed_, Qt::QueuedConnection);
    }

private:
    std::function<void()> opening_;
    std::function<void()> closed_;
};

} // namespace

DBComboBox::DBComboBox(QWidget* parent)
    : QWidget(parent)
    , combo_(new ListBox(
          this, [this] { emit dropDown(); }, [this] { emit closeUp(); }))
    , buttons_(new EditButtons(this))
    , events_(new ControlEvents(this))
    , link_([this] { refresh(); }, [this] { commit(); })
    , emptyText_(QStringLiteral("Нет"))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(combo_, 1);
    row->addWidget(buttons_);
    setFocusProxy(combo_);
    combo_->setPlaceholderText(emptyText_);
    // Installed before events(), so it sees keys after key handlers.
    combo_->installEventFilter(this);
    events_->watch(combo_);
    buttons_->watchKeys(combo_); // last: its keys come before key handlers
    connect(combo_, &QComboBox::activated, this, &DBComboBox::onActivated);
    connect(events_, &ControlEvents::exited, this, &DBComboBox::commit);
}

DBComboBox::~DBComboBox()
{
    // Its parts going away (the focus leaving the editor) reach no handler
    // of this half-destroyed control.
    events_->disconnect(this);
    combo_->disconnect(this);
}

void DBComboBox::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
}

void DBComboBox::setDataField(const QString& name)
{
    link_.setDataField(name);
}

QStringList DBComboBox::items() const
{
    QStringList result;
    for (int i = 0; i < combo_->count(); ++i)
        result << combo_->itemText(i);
    return result;
}

void DBComboBox::setItems(const QStringList& items)
{
    setLists(items, keys_);
}

void DBComboBox::setKeys(const QStringList& keys)
{
    setLists(items(), keys);
}

void DBComboBox::setLists(const QStringList& items, const QStringList& keys)
{
    {
        const QSignalBlocker blocker(combo_);
        if (items != this->items()) {
            combo_->clear();
            combo_->addItems(items);
        }
        keys_ = keys;
    }
    if (!modified_)
        show(link_.value());
    announce();
}

void DBComboBox::setLimitToList(bool limit)
{
    if (limit == limitToList_)
        return;
    limitToList_ = limit;
    combo_->setEditable(!limit);
    combo_->setInsertPolicy(QComboBox::NoInsert); // typed texts are values, not new items
    if (QLineEdit* edit = combo_->lineEdit()) {
        edit->setPlaceholderText(emptyText_);
        connect(edit, &QLineEdit::textEdited, this, &DBComboBox::onTextEdited);
    }
    refresh();
}

void DBComboBox::setEmptyText(const QString& text)
{
    emptyText_ = text;
    combo_->setPlaceholderText(text);
    if (QLineEdit* edit = combo_->lineEdit())
        edit->setPlaceholderText(text);
}

QString DBComboBox::keyOf(int index) const
{
    if (index < 0 || index >= combo_->count())
        return QString();
    return keys_.isEmpty() ? combo_->itemText(index) : keys_.value(index);
}

int DBComboBox::indexOfValue(const QVariant& value) const
{
    if (value.isNull())
        return -1;
    const QString text = db::toText(value);
    for (int i = 0; i < combo_->count(); ++i) {
        const QString key = keyOf(i);
        if (db::isNumber(value)) {
            const std::optional<double> k = format::dataFileFloat(key);
            if (k && *k == value.toDouble())
                return i;
        } else if (key == text) {
            return i;
        }
    }
    return -1;
}

int DBComboBox::itemIndex() const
{
    return combo_->currentIndex();
}

QString DBComboBox::text() const
{
    return combo_->currentText();
}

QVariant DBComboBox::value() const
{
    const int index = limitToList_ ? combo_->currentIndex() : combo_->findText(combo_->currentText());
    const QString v = index >= 0 ? keyOf(index) : limitToList_ ? QString() : combo_->currentText();
    return v.isEmpty() ? QVariant() : QVariant(v);
}

void DBComboBox::show(const QVariant& value)
{
    const QSignalBlocker blocker(combo_);
    const int index = indexOfValue(value);
    combo_->setCurrentIndex(index);
    if (!limitToList_ && index < 0)
        combo_->setEditText(db::toText(value));
}

void DBComboBox::announce()
{
    if (text() == announced_)
        return;
    announced_ = text();
    emit changed();
}

void DBComboBox::refresh()
{
    if (!link_.reload())
        return;
    modified_ = false;
    show(link_.value());
    announce();
}

QVariant DBComboBox::keyValue(int index) const
{
    const QString key = keyOf(index);
    if (key.isEmpty())
        return QVariant();
    // Keys come from the lists' files, written on a desktop with either
    // decimal separator; a numeric field takes the number they mean.
    const db::Field* f = link_.field();
    if (f && (f->type() == db::FieldType::Float || f->type() == db::FieldType::Integer))
        if (const std::optional<double> number = format::dataFileFloat(key))
            return *number;
    return key;
}

void DBComboBox::choose(const QVariant& value, bool typed)
{
    QVariant v = value;
    emit updateData(v);
    modified_ = false;
    try {
        link_.store(v);
    } catch (const db::Error& e) {
        // A typed text that the field cannot take is refused; an item of the
        // list that the field cannot take is a fault of the list, told.
        if (e.code() != db::Error::Mismatch)
            throw;
        show(link_.value());
        announce();
        if (!typed)
            throw;
        return;
    }
    show(link_.value());
    announce();
}

void DBComboBox::setValue(const QVariant& value)
{
    modified_ = false;
    link_.store(value);
    show(link_.value());
    announce();
}

void DBComboBox::setItemIndex(int index)
{
    setValue(keyValue(index));
}

void DBComboBox::onActivated(int index)
{
    if (link_.isBound() && !link_.edit()) {
        refresh(); // the field cannot change: the choice is undone
        return;
    }
    choose(keyValue(index), false);
}

void DBComboBox::onTextEdited()
{
    if (!modified_ && link_.isBound()) {
        const QString typed = combo_->currentText();
        if (!link_.edit()) {
            refresh();
            return;
        }
        if (combo_->currentText() != typed)
            combo_->setEditText(typed);
    }
    modified_ = true;
    announce();
}

void DBComboBox::commit()
{
    if (modified_)
        choose(value(), true);
}

bool DBComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modified_)
            commit();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
