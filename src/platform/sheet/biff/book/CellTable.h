#pragma once

#include "platform/sheet/biff/book/BiffCell.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sheet::biff {

// A sheet's cells by key, in key order: a sorted array, not a tree. Cells
// arrive in key order when read and when written, so adding is an append and
// the table costs no allocation per cell. Adding may move every cell: keep
// keys, not pointers, across additions.
class CellTable {
public:
    using value_type = std::pair<CellKey, BiffCell>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return cells_.begin(); }
    iterator end() { return cells_.end(); }
    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }
    auto rbegin() const { return cells_.rbegin(); }
    bool empty() const { return cells_.empty(); }
    size_t size() const { return cells_.size(); }
    void clear() { cells_.clear(); }
    void reserve(size_t n) { cells_.reserve(n); }

    const_iterator lower_bound(CellKey key) const {
        return std::lower_bound(cells_.begin(), cells_.end(), key, [](const value_type& c, CellKey k) { return c.first < k; });
    }
    iterator lower_bound(CellKey key) { return cells_.begin() + (std::as_const(*this).lower_bound(key) - cells_.cbegin()); }
    const_iterator find(CellKey key) const {
        const auto it = lower_bound(key);
        return it != cells_.end() && it->first == key ? it : cells_.end();
    }
    iterator find(CellKey key) { return cells_.begin() + (std::as_const(*this).find(key) - cells_.cbegin()); }

    // Puts the cell at its key, replacing one there.
    BiffCell& put(CellKey key, BiffCell cell) {
        if (cells_.empty() || cells_.back().first < key) return cells_.emplace_back(key, std::move(cell)).second;
        const auto at = lower_bound(key);
        if (at != cells_.end() && at->first == key) return at->second = std::move(cell);
        return cells_.emplace(at, key, std::move(cell))->second;
    }

private:
    std::vector<value_type> cells_;
};

} // namespace sheet::biff
