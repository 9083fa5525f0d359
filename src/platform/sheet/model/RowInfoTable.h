#pragma once

#include "platform/sheet/model/RowInfo.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace sheet {

// The row attributes of a sheet by row index, in row order: a sorted array
// rather than a tree, since rows arrive in order (from a file, and from the
// program hiding rows top down) and are looked up far more often than set.
// A row set before the last one moves those after it. Reads like a
// std::map<int, RowInfo>.
class RowInfoTable {
public:
    using value_type = std::pair<int, RowInfo>;
    using const_iterator = std::vector<value_type>::const_iterator;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator find(int row) const
    {
        const auto it = lowerBound(row);
        return it != entries_.end() && it->first == row ? it : end();
    }
    std::size_t count(int row) const { return find(row) != end() ? 1 : 0; }

    // Sets the row's attributes; a new last row goes in at the end.
    void set(int row, const RowInfo& info)
    {
        if (entries_.empty() || entries_.back().first < row) {
            entries_.emplace_back(row, info);
            return;
        }
        const auto it = lowerBound(row);
        if (it != entries_.end() && it->first == row)
            it->second = info;
        else
            entries_.emplace(it, row, info);
    }
    void erase(int row)
    {
        const auto it = lowerBound(row);
        if (it != entries_.end() && it->first == row)
            entries_.erase(it);
    }
    void clear() { entries_.clear(); }

private:
    static bool before(const value_type& e, int row) { return e.first < row; }
    std::vector<value_type>::iterator lowerBound(int row)
    {
        return std::lower_bound(entries_.begin(), entries_.end(), row, before);
    }
    const_iterator lowerBound(int row) const { return std::lower_bound(entries_.begin(), entries_.end(), row, before); }

    std::vector<value_type> entries_;
};

} // namespace sheet
