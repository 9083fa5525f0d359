#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's picture, its version in the caption, two
// contact links, and a close mark. Enter or Escape closes it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* SiteLink = nullptr;
    QLabel* MailLink = nullptr;
    QLabel* Image2 = nullptr; // a click closes the box

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAboutBox* AboutBox;
