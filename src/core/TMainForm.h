#pragma once

#include "core/Money.h"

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

    // Shows the estimate total.
    void ShowTotal(Money total);
    // Shows the contract coefficient's picker button and figure as its switch
    // stands (after the project record is opened or posted).
    void UpdateContractCoefficientLook();

    // Hidden log of notable actions; never shown, never cleared.
    QListWidget* LogList = nullptr;
};

extern TMainForm* MainForm;
