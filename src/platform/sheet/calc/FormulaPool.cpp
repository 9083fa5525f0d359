/*
 * Allocates formula cells from the sheet's arena and recycles freed ones through a free list.
 * give() destroys a cell and reuses its storage as a list node, and make() takes the most recently
 * freed block before asking the arena for a new one.
 */
#include "platform/sheet/calc/FormulaPool.h"

#include <new>

namespace sheet::calc {

// Guarantees that a freed cell's block can hold the FreeBlock pointer that give() places there.
static_assert(sizeof(FormulaCell) >= sizeof(void*) && alignof(FormulaCell) >= alignof(void*));

void FormulaCell::Release::operator()(FormulaCell* cell) const noexcept
{
    cell->pool_->give(cell);
}

FormulaCellPtr FormulaPool::make(formula::Node&& tree)
{
    void* block = nullptr;
    if (free_) {
        block = free_;
        free_ = free_->next;
    } else {
        block = arena_->allocate(sizeof(FormulaCell), alignof(FormulaCell));
    }
    return FormulaCellPtr(::new (block) FormulaCell(std::move(tree), *this));
}

void FormulaPool::give(FormulaCell* cell) noexcept
{
    cell->~FormulaCell();
    free_ = ::new (static_cast<void*>(cell)) FreeBlock{free_};
}

} // namespace sheet::calc
