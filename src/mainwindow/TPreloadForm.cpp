/*
 * The start-up window: a painted title picture with a progress bar below it and a text label laid
 * over the bar. The constructor draws the picture once into a pixmap and shows it through a label.
 * It then sizes the window to the picture plus the bar, 300 by 108 + 20 = 128 pixels, and centres
 * it on the primary screen's free area. setProgress writes the bar and paints at once; progress
 * reads the bar back.
 */
#include "mainwindow/TPreloadForm.h"

#include "mainwindow/ProgramTitle.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {

// The picture is painted once, off screen, so the label only ever shows a finished pixmap. A
// vertical gradient fills it from top to bottom, then drawProgramTitle draws into the band 12 to
// 62 and into a second band inset 30 pixels on each side.
QPixmap startupPicture(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0x2b, 0x57, 0x8a));
    gradient.setColorAt(1, QColor(0x12, 0x2e, 0x52));
    painter.fillRect(picture.rect(), gradient);
    drawProgramTitle(painter, QRect(0, 12, size.width(), 50), 34, QRect(30, 62, size.width() - 60, 40), 11);
    return picture;
}

} // namespace

TPreloadForm::TPreloadForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PreloadForm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 300, 108);
    Image1->setPixmap(startupPicture(QSize(300, 108)));

    PreloadProgress = new QProgressBar(this);
    PreloadProgress->setObjectName(QStringLiteral("PreloadProgress"));
    PreloadProgress->setGeometry(0, 108, 300, 20);
    PreloadProgress->setRange(0, 100);
    PreloadProgress->setTextVisible(false);
    // Dark, so that the white label over it stays legible as the bar fills.
    PreloadProgress->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #122e52; border: none; } QProgressBar::chunk { background: #3d7bc4; }"));

    // A child of the bar rather than of the window, so geometry (0, 0, 300, 20) is relative to the
    // bar and covers it exactly.
    ProgressLabel = new QLabel(PreloadProgress);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressLabel->setText(QStringLiteral("   Инициализация..."));
    ProgressLabel->setGeometry(0, 0, 300, 20);
    ProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The bar's filled chunk shows through behind the text.
    ProgressLabel->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9);
    ProgressLabel->setFont(font);
    ProgressLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // The height comes from the two widgets, so changing either geometry above resizes the window.
    setFixedSize(300, Image1->height() + PreloadProgress->height());
    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    PreloadProgress->setValue(0);
}

void TPreloadForm::setProgress(int value)
{
    PreloadProgress->setValue(value);
    // repaint() paints synchronously; update() would only queue a paint event.
    repaint();
}

int TPreloadForm::progress() const
{
    return PreloadProgress->value();
}
