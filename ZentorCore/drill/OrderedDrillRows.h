#pragma once

#include "ZentorCore/drill/DrillRow.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace zentor {

// Shared rows in the order a table shows them. A sort orders positions, never the rows: the
// rows a model keeps are shown in any order without a copy, and two orders of the same rows
// are told apart from other rows without comparing a single row.
class OrderedDrillRows {
public:
    // For each shown position, the index of its row in the kept rows.
    using Order = std::vector<std::uint32_t>;
    using SharedOrder = std::shared_ptr<const Order>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = DrillRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const DrillRow*;
        using reference = const DrillRow&;

        const_iterator() = default;
        const_iterator(const OrderedDrillRows* rows, std::size_t at) : rows_(rows), at_(at) {}
        reference operator*() const { return (*rows_)[at_]; }
        pointer operator->() const { return &(*rows_)[at_]; }
        reference operator[](difference_type n) const { return (*rows_)[std::size_t(difference_type(at_) + n)]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {rows_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {rows_, at_--}; }
        const_iterator& operator+=(difference_type n) { return at_ = std::size_t(difference_type(at_) + n), *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.at_) - difference_type(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const OrderedDrillRows* rows_ = nullptr;
        std::size_t at_ = 0;
    };

    // No rows.
    OrderedDrillRows();
    // The rows in the order they are kept in.
    explicit OrderedDrillRows(SharedDrillRows rows);
    // The rows at the positions `order` gives; it holds every index of `rows` once.
    OrderedDrillRows(SharedDrillRows rows, SharedOrder order);

    std::size_t size() const { return kept_->size(); }
    bool empty() const { return kept_->empty(); }
    // The row shown at `position`.
    const DrillRow& operator[](std::size_t position) const { return (*kept_)[keptIndex(position)]; }
    const DrillRow& at(std::size_t position) const { return kept_->at(keptIndex(position)); }
    // Where the row shown at `position` is kept.
    std::size_t keptIndex(std::size_t position) const { return order_ ? (*order_)[position] : position; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The rows in the order they are kept in, for what the order does not change (sums,
    // which columns have data).
    const std::vector<DrillRow>& kept() const { return *kept_; }
    const SharedDrillRows& sharedKept() const { return kept_; }
    const SharedOrder& order() const { return order_; }
    // The same kept rows (whatever their order).
    bool sameKept(const OrderedDrillRows& other) const { return kept_ == other.kept_; }
    // The same kept rows in the same order.
    bool sameAs(const OrderedDrillRows& other) const { return sameKept(other) && order_ == other.order_; }
    // The same kept rows at the same positions, through whichever order.
    bool showsAlike(const OrderedDrillRows& other) const;
    // A copy in the shown order (an export).
    std::vector<DrillRow> inOrder() const;

private:
    SharedDrillRows kept_;
    SharedOrder order_;  // null: the kept order
};

}  // namespace zentor
