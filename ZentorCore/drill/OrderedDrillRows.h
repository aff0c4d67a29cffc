#pragma once

#include "ZentorCore/drill/DrillRow.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace zentor {

// Some of a set of shared rows, without a copy: a search or a status filter picks the indexes
// of the rows it lets through, in the order they are kept in.
struct PickedDrillRows {
    SharedDrillRows kept;
    std::shared_ptr<const std::vector<std::uint32_t>> picked;  // null: every kept row

    std::size_t size() const { return picked ? picked->size() : kept ? kept->size() : 0; }
    bool empty() const { return size() == 0; }
    friend bool operator==(const PickedDrillRows&, const PickedDrillRows&) = default;
};

// Shared rows, or the picked ones of them, in the order a table shows them. A sort orders
// positions, never the rows, and a search picks positions: the rows a model keeps are shown
// in any order and any choice without a copy, and two orders of the same rows are told apart
// from other rows without comparing a single row.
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
    // The picked rows at the positions `order` gives (null: in the order they were picked);
    // it holds every picked index once.
    explicit OrderedDrillRows(PickedDrillRows rows, SharedOrder order = nullptr);

    std::size_t size() const { return shown() ? shown()->size() : kept_->size(); }
    bool empty() const { return size() == 0; }
    // The row shown at `position`.
    const DrillRow& operator[](std::size_t position) const { return (*kept_)[keptIndex(position)]; }
    const DrillRow& at(std::size_t position) const { return kept_->at(keptIndex(position)); }
    // Where the row shown at `position` is kept.
    std::size_t keptIndex(std::size_t position) const {
        const Order* positions = shown();
        return positions ? (*positions)[position] : position;
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Every kept row, picked or not.
    const SharedDrillRows& sharedKept() const { return kept_; }
    // The rows shown, whatever their order: what sums and column checks are kept for.
    PickedDrillRows picked() const { return {kept_, picked_}; }
    const SharedOrder& order() const { return order_; }
    // The same rows picked from the same kept rows (whatever their order).
    bool sameRows(const OrderedDrillRows& other) const { return kept_ == other.kept_ && picked_ == other.picked_; }
    // The same rows in the same order.
    bool sameAs(const OrderedDrillRows& other) const { return sameRows(other) && order_ == other.order_; }
    // The same kept rows at the same positions, through whichever order.
    bool showsAlike(const OrderedDrillRows& other) const;
    // A copy in the shown order (an export).
    std::vector<DrillRow> inOrder() const;

private:
    SharedDrillRows kept_;
    SharedOrder picked_;  // null: every kept row
    SharedOrder order_;   // null: the order they were picked in

    // The kept index of each shown position: the order, else the pick; null: every kept row
    // in its place.
    const Order* shown() const { return order_ ? order_.get() : picked_.get(); }
};

}  // namespace zentor
