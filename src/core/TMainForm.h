#pragma once

#include <QMainWindow>

class QListWidget;

// The main window: the chapter strip, totals, particulars and the chapter
// area. Closing it ends the program.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Brings the window forward, restoring it when minimised; asked for by a
    // second copy of the program.
    void bringForward();

    // Hidden log of notable actions; never shown, never cleared.
    QListWidget* LogList = nullptr;
};

extern TMainForm* MainForm;
