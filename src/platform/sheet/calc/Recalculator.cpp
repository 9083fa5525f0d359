/*
 * Keeps the calculation order of every formula in the workbook and runs it. rebuild collects each
 * formula cell into entries_, compiling where needed, then derives each formula's dependencies
 * from the areas its program reads and sorts them into steps_, each a single formula or a cycle.
 * link points each program's one-cell areas and each entry at their storage and builds the numeric
 * code. recalculate walks steps_, sending single formulas to evaluate and cycles to iterate. link
 * reads entries_, so it runs after rebuild, and it runs again whenever the workbook's layout
 * generation changes.
 */
#include "platform/sheet/calc/Recalculator.h"

#include "platform/sheet/calc/Compiler.h"
#include "platform/sheet/calc/FormulaCell.h"
#include "platform/sheet/calc/NumericCode.h"
#include "platform/sheet/model/Workbook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace sheet::calc {

// The evaluator's view of the workbook: cells by sheet index, through the
// sheets' own row storage.
class Recalculator::BookView : public EvaluationWorkbook {
public:
    explicit BookView(const Workbook& book)
        : book_(book)
    {
    }

    // Holds raw Sheet pointers, so it must be refreshed whenever the sheet list changes; rebuild
    // does this before anything reads rows.
    void refresh(const std::vector<Sheet*>& sheets) { sheets_ = sheets; }

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }
    std::span<const CellRow> rows(int sheet) const override
    {
        // An out-of-range sheet index reads as a sheet with no rows.
        if (sheet < 0 || sheet >= sheetCount())
            return {};
        return sheets_[static_cast<std::size_t>(sheet)]->rows_;
    }
    bool date1904() const override { return book_.options().dateSystem1904; }

private:
    const Workbook& book_;
    std::vector<Sheet*> sheets_;
};

Recalculator::Recalculator(Workbook& workbook)
    : workbook_(workbook)
    , view_(std::make_unique<BookView>(workbook))
    , evaluator_(grid_)
{
}

Recalculator::~Recalculator() = default;

void Recalculator::invalidate(bool structure)
{
    // Any change invalidates the order; only a structural one also forces every formula to be
    // compiled again on the next rebuild.
    orderValid_ = false;
    if (structure)
        compiledValid_ = false;
}

// ---- order

void Recalculator::rebuild()
{
    sheets_.clear();
    for (int s = 0; s < workbook_.sheetCount(); ++s)
        sheets_.push_back(&workbook_.sheet(s));
    view_->refresh(sheets_);
    entries_.clear();
    for (int s = 0; s < static_cast<int>(sheets_.size()); ++s) {
        sheets_[static_cast<std::size_t>(s)]->forEachCell([&](CellAddress a, const Cell& c) {
            if (!c.hasFormula())
                return;
            FormulaCell* f = c.formula_.get();
            // A formula is compiled when it never was, or when a structural change cleared
            // compiledValid_; otherwise its program is reused.
            if (!f->compiled || !compiledValid_) {
                f->program = compileFormula(f->tree(), workbook_, s);
                f->compiled = true;
            }
            entries_.push_back({f, s, a.col, a.row});
        });
    }
    // Set only once every formula has a current program, so later rebuilds skip compiling
    // unchanged formulas.
    compiledValid_ = true;
    sortComponents(dependencies());
    orderValid_ = true;
    // Resets the linked generation because entries_ and their programs are new; recalculate
    // compares it with layoutGeneration to decide whether to link.
    linkedGeneration_ = ~std::uint64_t{0};
}

// Points every one-cell reference of every program, and every entry, at the
// cell it means. Cells stay where they are until a sheet's storage grows or
// is emptied, so this runs again only then.
void Recalculator::link()
{
    for (Entry& e : entries_) {
        Program& p = e.formula->program;
        // Every area starts unlinked; only one-cell areas get a pointer, multi-cell areas keep
        // null.
        p.links.assign(p.areas.size(), nullptr);
        for (std::size_t i = 0; i < p.areas.size(); ++i) {
            const Area& a = p.areas[i];
            if (a.isCell())
                p.links[i] = &grid_.cellValue(a.sheet, a.col, a.row);
        }
        // Built after the links are set, since the numeric steps take their cell pointers from
        // them.
        buildNumericCode(p);
        // A pointer into the sheet's row storage, valid while that storage keeps its shape.
        e.cell = &sheets_[static_cast<std::size_t>(e.sheet)]->rows_[static_cast<std::size_t>(e.row)][static_cast<std::size_t>(e.col)];
    }
    linkedGeneration_ = workbook_.layoutGeneration();
}

// For each formula, the formulas whose cells it reads.
std::vector<std::vector<int>> Recalculator::dependencies() const
{
    // Packs sheet, row and column into one 64-bit key for the map from cell to entry.
    auto key = [](int sheet, int col, int row) {
        return (static_cast<std::uint64_t>(sheet) << 40) | (static_cast<std::uint64_t>(row) << 16)
            | static_cast<std::uint64_t>(col);
    };
    std::unordered_map<std::uint64_t, int> at;
    at.reserve(entries_.size() * 2);
    std::vector<std::vector<int>> bySheet(sheets_.size());
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const Entry& e = entries_[static_cast<std::size_t>(i)];
        at.emplace(key(e.sheet, e.col, e.row), i);
        // The formulas of each sheet, for the branch that tests formulas against an area.
        bySheet[static_cast<std::size_t>(e.sheet)].push_back(i);
    }
    std::vector<std::vector<int>> deps(entries_.size());
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        std::vector<int>& out = deps[static_cast<std::size_t>(i)];
        for (const Area& a : entries_[static_cast<std::size_t>(i)].formula->program.areas) {
            // A 3-D area visits each sheet of its run; sheets past the workbook's end are skipped.
            for (int s = a.sheet; s <= a.lastSheet && s < static_cast<int>(sheets_.size()); ++s) {
                const std::vector<int>& formulas = bySheet[static_cast<std::size_t>(s)];
                // Rows are clipped to the sheet's row slots, so a whole-column reference counts
                // only existing rows: rows 0..999 on a sheet with 100 slots give 100 rows.
                const long long lastRow = std::min(a.lastRow, sheets_[static_cast<std::size_t>(s)]->rowSlots() - 1);
                const long long cells = (lastRow - a.row + 1) * static_cast<long long>(a.lastCol - a.col + 1);
                // An area that starts below the sheet's last slot gives zero cells or fewer and
                // adds no dependency.
                if (cells <= 0)
                    continue;
                // Look the area's cells up, or test the sheet's formulas
                // against the area, whichever is less work.
                if (cells <= static_cast<long long>(formulas.size())) {
                    // An area of 6 cells on a sheet with 40 formulas takes 6 lookups; an area of
                    // 10,000 cells on the same sheet tests the 40 formulas instead.
                    for (int r = a.row; r <= lastRow; ++r)
                        for (int c = a.col; c <= a.lastCol; ++c)
                            if (const auto it = at.find(key(s, c, r)); it != at.end())
                                out.push_back(it->second);
                } else {
                    for (int j : formulas) {
                        const Entry& e = entries_[static_cast<std::size_t>(j)];
                        if (e.row >= a.row && e.row <= a.lastRow && e.col >= a.col && e.col <= a.lastCol)
                            out.push_back(j);
                    }
                }
            }
        }
        // Sorting and removing duplicates leave each dependency once, in ascending order, which
        // the binary_search for a self-loop in sortComponents relies on.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return deps;
}

// Tarjan's strongly connected components, without recursion so that a long
// chain of formulas cannot exhaust the stack. Components come out after the
// components they depend on, which is the evaluation order.
void Recalculator::sortComponents(const std::vector<std::vector<int>>& deps)
{
    const int n = static_cast<int>(entries_.size());
    order_.clear();
    steps_.clear();
    order_.reserve(static_cast<std::size_t>(n));
    std::vector<int> index(static_cast<std::size_t>(n), -1);
    std::vector<int> low(static_cast<std::size_t>(n), 0);
    std::vector<char> onStack(static_cast<std::size_t>(n), 0);
    std::vector<int> stack;
    // A node and the position of the next dependency edge to explore, replacing the frame of a
    // recursive call.
    struct Frame {
        int node;
        std::size_t next;
    };
    std::vector<Frame> frames;
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (index[static_cast<std::size_t>(root)] >= 0)
            continue;
        frames.push_back({root, 0});
        while (!frames.empty()) {
            Frame& f = frames.back();
            const auto v = static_cast<std::size_t>(f.node);
            // Runs once per node, when its frame is first reached: the node gets the next index
            // and goes on the component stack.
            if (f.next == 0 && index[v] < 0) {
                index[v] = low[v] = counter++;
                stack.push_back(f.node);
                onStack[v] = 1;
            }
            const std::vector<int>& edges = deps[v];
            if (f.next < edges.size()) {
                // One edge per pass: an unvisited dependency gets its own frame and finishes
                // before this node continues; a dependency still on the stack is in the current
                // component and lowers low[v].
                const auto w = static_cast<std::size_t>(edges[f.next++]);
                if (index[w] < 0)
                    frames.push_back({static_cast<int>(w), 0});
                else if (onStack[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            // With all edges explored, a node whose low equals its index is the root of a
            // component; the stack is popped down to it.
            if (low[v] == index[v]) {
                const int first = static_cast<int>(order_.size());
                int w = 0;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(w)] = 0;
                    order_.push_back(w);
                } while (w != f.node);
                const int count = static_cast<int>(order_.size()) - first;
                // A single formula that reads its own cell is still a cycle; the binary search is
                // valid because dependencies() sorted each edge list.
                const bool selfLoop = std::binary_search(edges.begin(), edges.end(), f.node);
                // A cycle is computed in sheet, row, column order.
                std::sort(order_.begin() + first, order_.end(), [this](int x, int y) {
                    const Entry& a = entries_[static_cast<std::size_t>(x)];
                    const Entry& b = entries_[static_cast<std::size_t>(y)];
                    return std::tie(a.sheet, a.row, a.col) < std::tie(b.sheet, b.row, b.col);
                });
                // A component is emitted only after every component it reads, so steps_ is already
                // in evaluation order.
                steps_.push_back({first, count, count > 1 || selfLoop});
            }
            // The finished node's low passes to its parent, as the return from a recursive call
            // would.
            const int finished = f.node;
            frames.pop_back();
            if (!frames.empty()) {
                const auto parent = static_cast<std::size_t>(frames.back().node);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(finished)]);
            }
        }
    }
}

// ---- evaluation

void Recalculator::store(const Entry& e, Value v)
{
    Cell& cell = *e.cell;
    // With precision as displayed, a number is rounded by the cell's format before it is stored;
    // other kinds of value are stored unchanged.
    if (v.isNumber() && workbook_.options().precisionAsDisplayed)
        v.assignNumber(workbook_.styles().format(cell.xf()).roundAsDisplayed(v.number()));
    cell.value_ = std::move(v);
}

// Most formulas are plain arithmetic on numbers: their result goes straight
// into the cell.
void Recalculator::evaluate(const Entry& e)
{
    const Program& program = e.formula->program;
    double r = 0;
    // The fast path needs a numeric program whose result is not a comparison's TRUE/FALSE, which
    // assignNumber could not store, and a run that succeeds; otherwise the general evaluator
    // computes the value.
    if (program.numeric && !program.numericBoolean && evaluator_.runNumeric(program, r)) {
        Cell& cell = *e.cell;
        // Applies the same rounding as store, so both paths leave the same number in the cell.
        if (workbook_.options().precisionAsDisplayed)
            r = workbook_.styles().format(cell.xf()).roundAsDisplayed(r);
        cell.value_.assignNumber(r);
        return;
    }
    store(e, evaluator_.evaluate(program, e.sheet, e.col, e.row));
}


// A cycle: without iteration each member is #VALUE!; with it the members are
// computed in turn, each seeing the others' latest values, until no number
// moves by maxChange or more, at most maxIterations times.
void Recalculator::iterate(const Step& step, int onlySheet)
{
    const WorkbookOptions& options = workbook_.options();
    // Visits the cycle's members in order_, skipping members on other sheets when onlySheet is
    // set.
    auto members = [&](auto&& f) {
        for (int k = step.first; k < step.first + step.count; ++k) {
            const Entry& e = entries_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
            if (onlySheet < 0 || e.sheet == onlySheet)
                f(e);
        }
    };
    if (!options.iterationEnabled) {
        members([&](const Entry& e) { store(e, Value::fromError(ErrorCode::Value)); });
        return;
    }
    // At least one round runs, even when maxIterations is zero or negative.
    const int rounds = std::max(1, options.maxIterations);
    for (int round = 0; round < rounds; ++round) {
        double change = 0;
        members([&](const Entry& e) {
            // Copied, because evaluate overwrites the cell's value.
            const Value before = e.cell->value();
            evaluate(e);
            const Value& after = e.cell->value();
            // Between two numbers the change is their absolute difference; any other difference
            // counts as infinite and forces another round. Values going from 10 to 10.0005 with
            // maxChange 0.001 give 0.0005, and the loop stops.
            if (before.isNumber() && after.isNumber())
                change = std::max(change, std::fabs(after.number() - before.number()));
            else if (before != after)
                change = std::numeric_limits<double>::infinity();
        });
        if (change < options.maxChange)
            break;
    }
}

void Recalculator::recalculate(int sheet)
{
    // Rebuilds when either the order or the compiled programs are stale.
    if (!orderValid_ || !compiledValid_)
        rebuild();
    // The grid is loaded from the workbook view before link, which takes its value addresses from
    // grid_.
    grid_.load(*view_);
    if (linkedGeneration_ != workbook_.layoutGeneration())
        link();
    for (const Step& step : steps_) {
        if (step.cyclic) {
            iterate(step, sheet);
            continue;
        }
        // A step that is not cyclic holds exactly one formula, at its first position.
        const Entry& e = entries_[static_cast<std::size_t>(order_[static_cast<std::size_t>(step.first)])];
        // When a sheet is given, formulas elsewhere keep their current values, although they stay
        // in the order.
        if (sheet < 0 || e.sheet == sheet)
            evaluate(e);
    }
}

} // namespace sheet::calc
