#pragma once

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace sheet::biff {

// Values by key, in key order: a sorted array, not a tree. A sheet's rows and
// cells arrive in key order when read and when written, so adding is an
// append and the table costs no allocation per entry. Adding may move every
// entry: keep keys, not pointers, across additions.
template <typename Key, typename T>
class SortedTable {
public:
    using value_type = std::pair<Key, T>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    auto rbegin() const { return items_.rbegin(); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    void reserve(size_t n) { items_.reserve(n); }

    const_iterator lower_bound(Key key) const {
        return std::lower_bound(items_.begin(), items_.end(), key, [](const value_type& e, Key k) { return e.first < k; });
    }
    iterator lower_bound(Key key) { return items_.begin() + (std::as_const(*this).lower_bound(key) - items_.cbegin()); }
    const_iterator find(Key key) const {
        // Often the entry just added, such as a formula's cell for its text result.
        if (!items_.empty() && items_.back().first == key) return items_.end() - 1;
        const auto it = lower_bound(key);
        return it != items_.end() && it->first == key ? it : items_.end();
    }
    iterator find(Key key) { return items_.begin() + (std::as_const(*this).find(key) - items_.cbegin()); }
    size_t count(Key key) const { return find(key) != end() ? 1 : 0; }

    // Puts the value at its key, replacing one there.
    // Forwarded, not taken by value: a value is moved once, into the table.
    template <class V>
    T& put(Key key, V&& value) {
        if (items_.empty() || items_.back().first < key) return items_.emplace_back(key, std::forward<V>(value)).second;
        const auto at = lower_bound(key);
        if (at != items_.end() && at->first == key) return at->second = std::forward<V>(value);
        return items_.emplace(at, key, std::forward<V>(value))->second;
    }

    // A default value at its key, replacing one there, to be filled in place.
    T& emplace(Key key) {
        if (items_.empty() || items_.back().first < key)
            return items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()).second;
        return put(key, T());
    }

private:
    std::vector<value_type> items_;
};

} // namespace sheet::biff
