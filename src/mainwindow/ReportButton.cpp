/*
 * Builds the report button and the popup of the document buttons, and routes their commands. The
 * button's right-click calls PopupUni. PopupUni first lets UniPopUpPopup show only the item that
 * matches the clicked control's object name, then opens the menu. N5Click tells the two items
 * apart by object name, since both carry the same caption.
 */
#include "mainwindow/ReportButton.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ShellOpen.h"
#include "documents/DocumentReadiness.h"
#include "documents/EstimateReport.h"
#include "mainwindow/TMainForm.h"
#include "platform/shell/ShellExecute.h"

#include <QLayout>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>

void BuildReportButton(TMainForm& form, QLayout* strip)
{
    form.BTN_Report = new QPushButton(QStringLiteral("  Смета   "), strip->parentWidget());
    form.BTN_Report->setObjectName(QStringLiteral("BTN_Report"));
    QFont bold = form.BTN_Report->font();
    bold.setBold(true);
    form.BTN_Report->setFont(bold);
    strip->addWidget(form.BTN_Report);

    form.UniPopUp = new QMenu(&form);
    form.UniPopUp->setObjectName(QStringLiteral("UniPopUp"));
    form.N5 = form.UniPopUp->addAction(QStringLiteral("Редактор"));
    form.N5->setObjectName(QStringLiteral("N5"));
    form.N9 = form.UniPopUp->addAction(QStringLiteral("Редактор"));
    form.N9->setObjectName(QStringLiteral("N9"));
    // Only the right-click is wired here; the button's click is connected in connectCommands.
    form.OfferUniPopUp(form.BTN_Report);
}

void TMainForm::OfferUniPopUp(QWidget* button)
{
    // The request's position is in the button's own coordinates, so it is mapped to the screen
    // before the popup opens.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button](const QPoint& pos) { PopupUni(button, button->mapToGlobal(pos)); });
}

void TMainForm::PopupUni(QWidget* component, const QPoint& globalPos)
{
    UniPopUpPopup(component);
    UniPopUp->popup(globalPos);
}

void TMainForm::UniPopUpPopup(QWidget* component)
{
    // Both items are hidden first, so a control that matches neither name, or a null one, gets a
    // menu with no visible item.
    N5->setVisible(false);
    N9->setVisible(false);
    const QString name = component ? component->objectName() : QString();
    if (name == QLatin1String("BTN_Report"))
        N9->setVisible(true);
    if (name == QLatin1String("bsSkinSpeedButton1"))
        N5->setVisible(true);
}

void TMainForm::N5Click(QAction* Sender)
{
    try {
        if (Sender && Sender->objectName() == QLatin1String("N5")) {
            ShellOpen(this, QStringLiteral("open"), paths().Templates, {}, {}, 3);
            return;
        }
        const QString answer = QInputDialog::getText(this, QStringLiteral("Редактор"),
                                                     QStringLiteral("Введите пароль для редактирования"));
        // Any other answer opens nothing and shows no message.
        if (answer == paths().EditorPassword)
            ShellOpen(this, QStringLiteral("open"), paths().BasesPath + QStringLiteral("new.xls"), {}, {}, 3);
    } catch (const shell::ShellError& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TMainForm::BTN_ReportClick()
{
    // MakeEstimateReport runs only when ReadyForDocument returns true.
    if (documents::ReadyForDocument())
        MakeEstimateReport(this);
}
