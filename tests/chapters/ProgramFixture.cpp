#include "ProgramFixture.h"

#include "core/TDM.h"
#include "core/TMainForm.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBNumberEdit.h"

QWidget* ProgramFixture::mainControl(const QString& name)
{
    if (auto* own = MainForm->findChild<QWidget*>(name))
        return own;
    QWidget* control = nullptr;
    if (name.startsWith(QLatin1String("ACheck"))) {
        auto* box = new widgets::DBCheckBox(MainForm);
        box->setDataSource(&DM->TChData);
        box->setDataField(QStringLiteral("En") + name.mid(6));
        control = box;
    } else {
        auto* edit = new widgets::DBNumberEdit(MainForm);
        edit->setDataSource(&DM->FieldValData);
        edit->setDataField(QStringLiteral("FieldVal") + name.mid(3, 1));
        control = edit;
    }
    control->setObjectName(name);
    return control;
}
