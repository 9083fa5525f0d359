/*
 * Builds the top strip of the main window: open and save tool buttons, a menu bar of three menus
 * (Смета, Инструменты, Помощь), a stretch, and a checkable panel button at the right. The strip is
 * then installed as the window's menu widget. Controls are stored in the form's members under
 * matching object names, and no handler is connected.
 */
#include "mainwindow/CommandBar.h"

#include "mainwindow/TMainForm.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The object name is the same as the form member that keeps the action.
QAction* addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

QToolButton* makeToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    // The icon is taken from the parent's style, so it follows the current style.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

void BuildCommandBar(TMainForm& form)
{
    auto* strip = new QWidget(&form);
    strip->setObjectName(QStringLiteral("ToolbarPanel"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);

    form.btn_OpenFile = makeToolButton(strip, "btn_OpenFile", QStyle::SP_DialogOpenButton, QStringLiteral(" Открыть смету "));
    form.btn_SaveFile = makeToolButton(strip, "btn_SaveFile", QStyle::SP_DialogSaveButton, QStringLiteral(" Сохранить смету "));

    form.MainMenu = new QMenuBar(strip);
    form.MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Keeps the menu bar inside the strip, beside the buttons, rather than handing it to a
    // platform-wide menu.
    form.MainMenu->setNativeMenuBar(false);
    QMenu* estimate = form.MainMenu->addMenu(QStringLiteral("&Смета"));
    form.N8 = addItem(estimate, "N8", QStringLiteral("Новая"));
    form.N1 = addItem(estimate, "N1", QStringLiteral("Сохранить"));
    form.N4 = addItem(estimate, "N4", QStringLiteral("Сохранить как .."));
    form.N2 = addItem(estimate, "N2", QStringLiteral("Открыть"));
    // The separator is stored as N3 and given that object name like the other entries.
    form.N3 = estimate->addSeparator();
    form.N3->setObjectName(QStringLiteral("N3"));
    form.FileExitItem = addItem(estimate, "FileExitItem", QStringLiteral("Вы&ход"));
    QMenu* tools = form.MainMenu->addMenu(QStringLiteral("Инструменты"));
    form.MNU_Tools_Keys = addItem(tools, "MNU_Tools_Keys", QStringLiteral("Ключи автозаполнения"));
    QMenu* help = form.MainMenu->addMenu(QStringLiteral("Помощь"));
    form.MNU_Help_About = addItem(help, "MNU_Help_About", QStringLiteral("&О программе"));

    form.BTN_ConfigPanel = new QPushButton(QStringLiteral("Панель управления"), strip);
    form.BTN_ConfigPanel->setObjectName(QStringLiteral("BTN_ConfigPanel"));
    form.BTN_ConfigPanel->setCheckable(true);
    // The toggle starts checked.
    form.BTN_ConfigPanel->setChecked(true);

    row->addWidget(form.btn_OpenFile);
    row->addWidget(form.btn_SaveFile);
    row->addWidget(form.MainMenu);
    row->addStretch(1);
    row->addWidget(form.BTN_ConfigPanel);
    // The strip replaces the window's menu bar widget, so the buttons and the menus share one row
    // at the top.
    form.setMenuWidget(strip);
}
