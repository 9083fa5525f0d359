#pragma once

#include "platform/sheet/calc/CellGrid.h"
#include "platform/sheet/calc/Evaluator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sheet {
class Workbook;
class Sheet;
}

namespace sheet::calc {

class FormulaCell;

// Keeps the calculation order of a workbook's formulas and runs it.
//
// The order (strongly connected components of the dependency graph, each
// after the cells it reads) is rebuilt only after formulas, sheets or names
// changed; a recalculation then evaluates every formula once in that order.
// A cycle is evaluated as the workbook's iteration settings say.
class Recalculator {
public:
    explicit Recalculator(Workbook& workbook);
    ~Recalculator();

    // A formula was set or removed; `structure`: sheets or names changed, so
    // every formula must be compiled again.
    void invalidate(bool structure);
    // Every formula, or those of one sheet (sheet >= 0).
    void recalculate(int sheet);

private:
    struct Entry {
        FormulaCell* formula;
        int sheet;
        int col;
        int row;
        Cell* cell = nullptr; // linked with the programs
    };
    // A run of entries in `order_`: one formula, or the members of a cycle.
    struct Step {
        int first;
        int count;
        bool cyclic;
    };
    class BookView;

    void rebuild();
    void link();
    std::vector<std::vector<int>> dependencies() const;
    void sortComponents(const std::vector<std::vector<int>>& deps);
    void evaluate(const Entry& e);
    void store(const Entry& e, Value v);
    void iterate(const Step& step, int onlySheet);

    Workbook& workbook_;
    std::unique_ptr<BookView> view_;
    CellGrid grid_;
    Evaluator evaluator_;
    std::vector<Sheet*> sheets_;
    std::vector<Entry> entries_;
    std::vector<int> order_;
    std::vector<Step> steps_;
    bool orderValid_ = false;
    bool compiledValid_ = false;
    std::uint64_t linkedGeneration_ = ~std::uint64_t{0};
};

} // namespace sheet::calc
