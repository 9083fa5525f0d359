/*
 * Shows the about dialog: a fixed window whose face is one painted picture, with two link labels
 * and a round close mark laid over it at fixed positions. The picture is drawn once in the
 * constructor, while the caption with the version is set again on each showing. The close mark is
 * a plain label, so the dialog watches its mouse release through an event filter and accepts.
 * Enter closes the box the same way in keyPressEvent.
 */
#include "mainwindow/TAboutBox.h"

#include "core/MessageBoxes.h"
#include "mainwindow/ProgramTitle.h"
#include "core/ProgramVersion.h"
#include "platform/widgets/KeepNormalState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

TAboutBox* AboutBox = nullptr;

namespace {

// Shared by the dialog's window colour and the picture's fill, so the area around the picture
// reads as the same surface.
const QColor kBackground(10, 104, 162);

QPixmap aboutPicture(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture.rect(), kBackground);
    // A plain shield: the program guards buildings.
    QPainterPath shield;
    // The shield is centred across the width, with its middle 90 pixels down. With the offsets
    // below it runs from y 35 to y 148, which keeps it above the title band that starts at 160.
    const QPointF c(size.width() / 2.0, 90);
    shield.moveTo(c.x(), c.y() - 55);
    shield.lineTo(c.x() + 45, c.y() - 38);
    shield.cubicTo(c.x() + 45, c.y() + 20, c.x() + 20, c.y() + 45, c.x(), c.y() + 58);
    shield.cubicTo(c.x() - 20, c.y() + 45, c.x() - 45, c.y() + 20, c.x() - 45, c.y() - 38);
    shield.closeSubpath();
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawPath(shield);

    // The title sits in a 50-high band at y 160, and the second text in an 80-high band at y 215,
    // inset 20 on each side. The links then follow at y 300 and 322.
    drawProgramTitle(painter, QRect(0, 160, size.width(), 50), 36, QRect(20, 215, size.width() - 40, 80), 13);
    return picture;
}

QLabel* makeLink(QWidget* parent, const QString& name, const QString& href, const QString& text, int top)
{
    auto* link = new QLabel(parent);
    link->setObjectName(name);
    // With external links opened, a click goes straight to the desktop's handler for the scheme,
    // so no slot is needed.
    link->setText(QStringLiteral("<a style=\"color:white\" href=\"%1\">%2</a>").arg(href, text));
    link->setOpenExternalLinks(true);
    link->setAlignment(Qt::AlignCenter);
    link->setGeometry(0, top, 300, 20);
    return link;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(300, 404);
    widgets::keepNormalState(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 300, 405);
    Image1->setPixmap(aboutPicture(QSize(300, 405)));

    SiteLink = makeLink(this, QStringLiteral("SiteLink"), QStringLiteral("https://kerbo.example.org/"),
                        QStringLiteral("kerbo.example.org"), 300);
    MailLink = makeLink(this, QStringLiteral("MailLink"), QStringLiteral("mailto:support@kerbo.example.org"),
                        QStringLiteral("support@kerbo.example.org"), 322);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(131, 356, 37, 36);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setText(QStringLiteral("✕"));
    Image2->setStyleSheet(QStringLiteral("color: white; font-size: 22px; border: 1px solid white; border-radius: 18px;"));
    Image2->setToolTip(QStringLiteral("Закрыть"));
    // A QLabel has no clicked signal; without this filter a click on the mark would do nothing.
    Image2->installEventFilter(this);

    // Centres the dialog on the primary screen's available area; with no screen the placement is
    // left to the window system.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Set on every showing rather than in the constructor, so AppCaption and the version are read
    // at the moment the box opens.
    setWindowTitle(AppCaption + QStringLiteral(" v") + GetProgramVersion());
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // A box without buttons: Enter closes it as the close mark does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Reached only when no modifier is held besides KeypadModifier. That one is masked out so
        // the keypad's Enter counts, while Ctrl+Enter or Shift+Enter falls through to QDialog.
        accept();
        return;
    }
    // Every other key, Escape included, goes to QDialog, which rejects the dialog on Escape.
    QDialog::keyPressEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the release here once the dialog has been accepted.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
