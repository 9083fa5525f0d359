#include "platform/widgets/EditButtons.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

QString symbol(EditButtons::Kind kind)
{
    switch (kind) {
    case EditButtons::DropDown:
        return QStringLiteral("\u25BE");
    case EditButtons::Ellipsis:
        return QStringLiteral("\u2026");
    case EditButtons::Plus:
        return QStringLiteral("+");
    case EditButtons::Glyph:
        return QStringLiteral("\u21BB");
    case EditButtons::UpDown:
        break;
    }
    return QString();
}

} // namespace

EditButtons::EditButtons(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setVisible(false);
}

int EditButtons::add(Kind kind, const QString& hint)
{
    const int index = int(buttons_.size());
    Entry e{kind, nullptr, nullptr, nullptr};
    if (kind == UpDown) {
        e.holder = new QWidget(this);
        auto* column = new QVBoxLayout(e.holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        e.first = makeButton(e.holder, QStringLiteral("\u25B4"), hint);
        e.second = makeButton(e.holder, QStringLiteral("\u25BE"), hint);
        for (QToolButton* b : {e.first, e.second}) {
            b->setAutoRepeat(true);
            b->setMaximumHeight(11);
            column->addWidget(b);
        }
        connect(e.first, &QToolButton::clicked, this, [this, index] { emit stepped(index, 1); });
        connect(e.second, &QToolButton::clicked, this, [this, index] { emit stepped(index, -1); });
    } else {
        e.first = makeButton(this, symbol(kind), hint);
        e.holder = e.first;
        connect(e.first, &QToolButton::clicked, this, [this, index] { emit clicked(index); });
    }
    layout()->addWidget(e.holder);
    buttons_.append(e);
    setVisible(true);
    return index;
}

void EditButtons::setButtonVisible(int index, bool visible)
{
    buttons_.at(index).holder->setVisible(visible);
}

bool EditButtons::isButtonVisible(int index) const
{
    return !buttons_.at(index).holder->isHidden();
}

} // namespace widgets
