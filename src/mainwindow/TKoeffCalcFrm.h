#pragma once

#include "core/Money.h"

#include <QDialog>

#include <array>

class QPushButton;

namespace widgets {
class DBNumberEdit;
}

// The contract-coefficient picker: the estimator types the price the
// customer should pay (VAT included) and reads the contract coefficient that
// turns the estimate's base cost into it; OK stores the coefficient in the
// project. Shown modally from the main window's coefficient.
//
// Its total is its own: every switched-on chapter counts whatever its
// quantity, each cost taken at four decimals; neither the inflation
// coefficient nor the coefficient's switch is looked at.
class TKoeffCalcFrm : public QDialog {
    Q_OBJECT
public:
    explicit TKoeffCalcFrm(QWidget* parent = nullptr);

    // Recalculates the estimate, reads the chapter costs, the VAT factor and
    // the project's coefficient, and fills both edits. Run on every showing.
    void InitCalc();
    // The desired cost changed: an empty edit becomes 0, a cost at or above
    // the edit's maximum becomes the maximum; then ReCalc.
    void UserCostChange();
    // The coefficient for the desired cost; with no total it stays as it is.
    void ReCalc();
    // Stores the coefficient into the project, recalculates, and closes.
    void BTN_OkClick();

    widgets::DBNumberEdit* UserCost = nullptr;
    widgets::DBNumberEdit* DogCoeff = nullptr;
    QPushButton* btn_Ok = nullptr;
    QPushButton* btn_Cancel = nullptr;

    std::array<Money, 9> ChCosts{};
    Money CostTotal;
    Money VatFactor;
    Money CurrentCoeff;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool normalising_ = false;
};

extern TKoeffCalcFrm* KoeffCalcFrm;
