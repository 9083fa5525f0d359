// The main window's documents button; its right-click menu is the report's.
#include "mainwindow/TMainForm.h"

#include "core/Paths.h"
#include "documents/DocumentReadiness.h"
#include "documents/UserTemplates.h"
#include "mainwindow/ProgramFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

void TMainForm::buildDocumentsButton()
{
    bsSkinSpeedButton1 = new QPushButton(QStringLiteral("Документы"), ReportPanel);
    bsSkinSpeedButton1->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    bsSkinSpeedButton1->setMinimumWidth(120);
    ReportPanel->layout()->addWidget(bsSkinSpeedButton1);
    OfferUniPopUp(bsSkinSpeedButton1);
    connect(bsSkinSpeedButton1, &QPushButton::clicked, this, [this] { bsSkinSpeedButton1Click(); });
}

void TMainForm::bsSkinSpeedButton1Click()
{
    if (!documents::ReadyForDocument())
        return;
    // The pending edits are posted and the figures current even when the
    // user then cancels.
    RecalcTabs(0, true);
    DLG_Open->setNameFilter(documents::kUserTemplatesFilter);
    DLG_Open->clearFileName();
    DLG_Open->setDirectory(paths().Templates);
    if (DLG_Open->exec() != QDialog::Accepted)
        return;
    const QString file = DLG_Open->selectedFiles().value(0);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    documents::OpenUserTemplate(file);
}
