#include "platform/widgets/EditControl.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/MessageBoxInFront.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace widgets {

namespace {

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime asDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

// Values equal for a viewer: a date equals the same date at midnight.
bool same(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (isDate(a) && isDate(b))
        return asDateTime(a) == asDateTime(b);
    return a == b;
}

void showRefusalBox(QWidget* control, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    control->window());
    execInFront(box);
}

EditControl::RefusalNotifier& refusalNotifier()
{
    static EditControl::RefusalNotifier notifier;
    return notifier;
}

} // namespace

void EditControl::setRefusalNotifier(RefusalNotifier notifier)
{
    refusalNotifier() = std::move(notifier);
}

EditControl::EditControl(QWidget* parent)
    : QWidget(parent)
    , edit_(new QLineEdit(this))
    , buttons_(new EditButtons(this))
    , events_(new ControlEvents(this))
    , link_([this] { refresh(); }, [this] { commit(); })
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_, 1);
    row->addWidget(buttons_);
    setFocusProxy(edit_);
    // Installed before events(), so it runs after it: it sees a key as the
    // edit will get it, after key handlers may have replaced it.
    edit_->installEventFilter(this);
    events_->watch(edit_);
    buttons_->watchKeys(edit_); // last: its keys come before everything else
    connect(edit_, &QLineEdit::textEdited, this, &EditControl::onTextEdited);
    connect(events_, &ControlEvents::entered, this, [this] {
        if (!modified_)
            showText(textOf(link_.value(), true));
    });
    connect(events_, &ControlEvents::exited, this, [this] {
        commit();
        if (!modified_)
            showText(textOf(link_.value(), false));
    });
}

EditControl::~EditControl()
{
    // Its parts going away (the focus leaving the editor) reach no handler
    // of this half-destroyed control.
    events_->disconnect(this);
    edit_->disconnect(this);
}

void EditControl::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
}

void EditControl::setDataField(const QString& name)
{
    link_.setDataField(name);
}

QVariant EditControl::value() const
{
    if (modified_)
        return parse(edit_->text()).value_or(QVariant());
    return link_.value();
}

QString EditControl::text() const
{
    return edit_->text();
}

void EditControl::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

bool EditControl::isReadOnly() const
{
    return edit_->isReadOnly();
}

void EditControl::setAlignment(Qt::Alignment alignment)
{
    edit_->setAlignment(alignment);
}

void EditControl::showText(const QString& text)
{
    if (edit_->text() == text)
        return;
    edit_->setText(text);
    // A long text that is only shown reads from its beginning.
    if (!edit_->hasFocus())
        edit_->setCursorPosition(0);
}

void EditControl::announce()
{
    const QVariant now = value();
    if (same(now, announced_))
        return;
    announced_ = now;
    emit changed();
}

void EditControl::refresh()
{
    if (!link_.reload())
        return;
    // A refused text is not lost to a post or a redraw of its own record.
    if (refusal_ && refusal_->place == link_.place() && same(refusal_->stored, link_.value()))
        return;
    dropRefusal();
    modified_ = false;
    showText(textOf(link_.value(), edit_->hasFocus()));
    announce();
}

void EditControl::store(const QVariant& value)
{
    link_.store(value);
    showText(textOf(link_.value(), edit_->hasFocus()));
}

void EditControl::setValue(const QVariant& value)
{
    // A text is read as if typed; one that is no value clears.
    const QVariant v = value.typeId() == QMetaType::QString ? parse(value.toString()).value_or(QVariant()) : value;
    dropRefusal();
    modified_ = false;
    store(v);
    announce();
}

void EditControl::refuse(const QString& why)
{
    const QString text = edit_->text();
    const bool told = refusal_ && refusal_->text == text && refusal_->told;
    refusal_ = Refusal{text, why, link_.place(), link_.value(), told};
    if (!refusalMark_) {
        refusalMark_ = edit_->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
        refusalMark_->setObjectName(QStringLiteral("refusalMark"));
    }
    refusalMark_->setToolTip(why);
    refusalMark_->setVisible(true);
    // Left, it reads from its beginning like any other text.
    if (!edit_->hasFocus())
        edit_->setCursorPosition(0);
    // Told after the event that refused it: a box opened inside a focus
    // change would take the focus in the middle of it.
    if (!told && !tellingQueued_) {
        tellingQueued_ = true;
        QTimer::singleShot(0, this, &EditControl::tellRefusal);
    }
}

void EditControl::tellRefusal()
{
    tellingQueued_ = false;
    if (!refusal_ || refusal_->told)
        return;
    // Not stacked over another window's question (the refusal came from the
    // focus it took): told when the focus moves again, once no such window
    // is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window()) {
        tellingQueued_ = true;
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &EditControl::tellRefusal, Qt::SingleShotConnection);
        return;
    }
    // Told before the box opens: the box takes the focus, and the commit
    // that follows refuses the same text again.
    refusal_->told = true;
    const QString why = refusal_->why;
    if (refusalNotifier())
        refusalNotifier()(this, why);
    else
        showRefusalBox(this, why);
    // Back to the text, to correct it or to cancel it with Escape.
    if (refusal_ && isVisible() && isEnabled()) {
        window()->activateWindow();
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
    }
}

void EditControl::dropRefusal()
{
    refusal_.reset();
    if (refusalMark_)
        refusalMark_->setVisible(false);
}

bool EditControl::commit()
{
    if (!modified_)
        return true;
    const std::optional<QVariant> parsed = parse(edit_->text());
    if (!parsed) {
        refresh();
        return false;
    }
    QVariant v = *parsed;
    emit updateData(v);
    if (const QString why = refusalOf(v); !why.isEmpty()) {
        refuse(why);
        return false;
    }
    dropRefusal();
    modified_ = false;
    try {
        store(v);
    } catch (const db::Error& e) {
        // A text of another kind than the field's (a DBEdit on a number).
        if (e.code() != db::Error::Mismatch)
            throw;
        refresh();
        return false;
    }
    announce();
    return true;
}

bool EditControl::beginTyping()
{
    if (!link_.isBound())
        return true;
    const QString typed = edit_->text();
    const int cursor = edit_->cursorPosition();
    if (!link_.edit()) {
        refresh();
        return false;
    }
    // Starting the edit may have shown the field again.
    if (edit_->text() != typed) {
        showText(typed);
        edit_->setCursorPosition(cursor);
    }
    return true;
}

void EditControl::typed()
{
    dropRefusal();
    modified_ = true;
    announced_ = value();
    emit changed();
}

void EditControl::onTextEdited()
{
    if (!modified_ && !beginTyping())
        return;
    typed();
}

bool EditControl::typeValue(const QVariant& value)
{
    if (!modified_ && !beginTyping())
        return false;
    showText(textOf(value, true));
    typed();
    return true;
}

bool EditControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commit();
        } else if (key == Qt::Key_Escape && modified_) {
            dropRefusal();
            refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
