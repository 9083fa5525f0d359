// The main window's documents button and its right-click menu.
#include "mainwindow/TMainForm.h"

#include "core/Paths.h"
#include "core/ShellOpen.h"
#include "documents/UserTemplates.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

void TMainForm::buildDocumentsButton()
{
    bsSkinSpeedButton1 = new QPushButton(QStringLiteral("Документы"), ReportPanel);
    bsSkinSpeedButton1->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    bsSkinSpeedButton1->setMinimumWidth(120);
    bsSkinSpeedButton1->setContextMenuPolicy(Qt::CustomContextMenu);
    ReportPanel->layout()->addWidget(bsSkinSpeedButton1);

    UniPopUp = new QMenu(this);
    UniPopUp->setObjectName(QStringLiteral("UniPopUp"));
    N5 = UniPopUp->addAction(QStringLiteral("Редактор"));
    N5->setObjectName(QStringLiteral("N5"));

    connect(bsSkinSpeedButton1, &QPushButton::clicked, this, [this] { bsSkinSpeedButton1Click(); });
    connect(bsSkinSpeedButton1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UniPopUpPopup(bsSkinSpeedButton1);
        UniPopUp->popup(bsSkinSpeedButton1->mapToGlobal(pos));
    });
    connect(N5, &QAction::triggered, this, [this] { N5Click(N5); });
}

void TMainForm::bsSkinSpeedButton1Click()
{
    // The pending edits are posted and the figures current even when the
    // user then cancels.
    RecalcTabs(0, true);
    DLG_Open->setNameFilter(documents::kUserTemplatesFilter);
    DLG_Open->selectFile(QString());
    DLG_Open->setDirectory(paths().Templates);
    if (DLG_Open->exec() != QDialog::Accepted)
        return;
    const QString file = DLG_Open->selectedFiles().value(0);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    documents::OpenUserTemplate(file);
}

void TMainForm::UniPopUpPopup(const QObject* component)
{
    N5->setVisible(component && component->objectName() == QLatin1String("bsSkinSpeedButton1"));
}

void TMainForm::N5Click(const QObject* item)
{
    // The desktop's file manager stands in for Explorer.exe.
    if (item && item->objectName() == QLatin1String("N5"))
        ShellOpen(this, QStringLiteral("open"), paths().Templates, {}, {}, 3);
}
