/*
 * Builds the main window with an empty central area whose only child is a hidden log list, and
 * lets a caller bring the window to the front.
 */
#include "core/TMainForm.h"

#include "core/MessageBoxes.h"

#include <QListWidget>
#include <QVBoxLayout>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppCaption);
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    LogList = new QListWidget(central);
    LogList->setObjectName(QStringLiteral("LogList"));
    LogList->setFixedHeight(61);
    LogList->setVisible(false);
    // The stretch above the list pushes it to the bottom of the central area.
    layout->addStretch(1);
    layout->addWidget(LogList);
    setCentralWidget(central);
}

void TMainForm::bringForward()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TMainForm::ShowTotal(Money /*total*/)
{
}

void TMainForm::UpdateContractCoefficientLook()
{
}
