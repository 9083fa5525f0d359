#pragma once

namespace sheet {
class Workbook;
}

namespace sheet::calc {

// Keeps the calculation order of a workbook's formulas and runs it.
class Recalculator {
public:
    explicit Recalculator(Workbook& workbook);
    ~Recalculator();

    // A formula was set or removed (structure: sheets or names changed, so
    // every formula must be compiled again).
    void invalidate(bool structure);
    // Every formula, or those of one sheet (sheet >= 0).
    void recalculate(int sheet);

private:
    Workbook& workbook_;
    bool orderValid_ = false;
    bool compiledValid_ = false;
};

} // namespace sheet::calc
