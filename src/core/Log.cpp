#include "core/Log.h"

#include "mainwindow/TMainForm.h"

#include <QListWidget>

void AddLogLine(const QString& text)
{
    if (MainForm)
        MainForm->LogList->addItem(text);
}
