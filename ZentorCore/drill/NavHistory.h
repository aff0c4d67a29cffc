#pragma once

#include <algorithm>
#include <vector>

namespace zentor {

// The open screens of the drill-down with a browser-like back and forward history. `path`
// may be changed directly (breadcrumbs, a navigation stack bound to it); `sync()` then
// reconciles the forward list with what changed since the last call.
template <typename Route>
class NavHistory {
public:
    std::vector<Route> path;  // outermost first; empty is the campaign list

    const std::vector<Route>& forward() const { return forward_; }
    bool canGoBack() const { return !path.empty(); }
    bool canGoForward() const { return !forward_.empty(); }

    void push(const Route& route) {
        path.push_back(route);
        sync();
    }

    void goBack() {
        if (path.empty()) return;
        path.pop_back();
        sync();
    }

    void goForward() {
        if (forward_.empty()) return;
        path.push_back(forward_.front());
        sync();
    }

    void show(std::vector<Route> routes) {
        path = std::move(routes);
        sync();
    }

    void sync() {
        if (path == synced_) return;
        if (path.size() < synced_.size() && startsWith(synced_, path)) {
            // Cut back: the routes left behind are the next ones forward.
            forward_.insert(forward_.begin(), synced_.begin() + static_cast<std::ptrdiff_t>(path.size()),
                            synced_.end());
        } else if (path.size() > synced_.size() && startsWith(path, synced_)) {
            std::vector<Route> added(path.begin() + static_cast<std::ptrdiff_t>(synced_.size()), path.end());
            if (startsWith(forward_, added)) {
                forward_.erase(forward_.begin(), forward_.begin() + static_cast<std::ptrdiff_t>(added.size()));
            } else {
                forward_.clear();
            }
        } else {
            forward_.clear();
        }
        synced_ = path;
    }

    friend bool operator==(const NavHistory&, const NavHistory&) = default;

private:
    static bool startsWith(const std::vector<Route>& list, const std::vector<Route>& prefix) {
        return prefix.size() <= list.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
    }

    std::vector<Route> forward_;
    std::vector<Route> synced_;
};

}  // namespace zentor
