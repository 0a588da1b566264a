/*
 * Offers the map interface that a JSON library expects on top of a plain vector of pairs. Lookups
 * and additions go through position(), which scans a small vector and uses index_ for a larger
 * one. The vector alone holds the truth and index_ is a cache that can be dropped at will. The
 * cache counts as current when it has as many entries as the vector, so any change that moves or
 * replaces members without changing their number must clear it.
 */
#pragma once
// The member table of a JSON object: members stay in the order they were added in (the save
// document and content files are written and read in that order) and a member is found by a hash
// lookup once the object is larger than a few members, so reading an object of n members takes
// time in proportion to n instead of n².
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The template parameters follow the order in which nlohmann::basic_json fills in its object type.
// The ordering argument is accepted but not used, because members keep their order of insertion.
// Keys must convert to std::string_view, which is what lookups compare and hash.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedMap {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<const Key, T>;
    using Container = std::vector<value_type, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = value_type&;
    using const_reference = const value_type&;
    using allocator_type = Allocator;
    using key_compare = std::equal_to<>;

    IndexedMap() = default;
    explicit IndexedMap(const Allocator& alloc) : items_(alloc) {}
    template <class It>
    IndexedMap(It first, It last, const Allocator& alloc = Allocator()) : items_(alloc) {
        insert(first, last);
    }
    IndexedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : items_(alloc) {
        insert(init.begin(), init.end());
    }
    // Only the members are copied; the copy builds its own index at the first lookup that needs
    // one.
    IndexedMap(const IndexedMap& o) : items_(o.items_) {}
    // Moving the vector keeps each member's position, so the index stays valid and moves along.
    // The source's index is cleared because it no longer describes the source's members.
    IndexedMap(IndexedMap&& o) noexcept : items_(std::move(o.items_)), index_(std::move(o.index_)) {
        o.index_.clear();
    }
    IndexedMap& operator=(const IndexedMap& o) {
        if (this != &o) {
            items_ = o.items_;
            // Needed even when both maps have the same size: 20 old entries would pass for an
            // index of 20 new members.
            index_.clear();
        }
        return *this;
    }
    IndexedMap& operator=(IndexedMap&& o) noexcept {
        items_ = std::move(o.items_);
        index_ = std::move(o.index_);
        o.index_.clear();
        return *this;
    }

    iterator begin() noexcept { return items_.begin(); }
    iterator end() noexcept { return items_.end(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }
    const_iterator cbegin() const noexcept { return items_.begin(); }
    const_iterator cend() const noexcept { return items_.end(); }
    size_type size() const noexcept { return items_.size(); }
    size_type max_size() const noexcept { return items_.max_size(); }
    bool empty() const noexcept { return items_.empty(); }
    void clear() noexcept {
        items_.clear();
        index_.clear();
    }

    template <class K>
    std::pair<iterator, bool> emplace(K&& key, T&& value) {
        // The lookup comes before the key is forwarded, as forwarding may empty it. A key that is
        // already there keeps its value, and the caller gets its position with false.
        size_type at = position(std::string_view(key));
        if (at != npos) return {items_.begin() + static_cast<difference_type>(at), false};
        // Growing the vector may move all members, so iterators and references taken earlier are
        // not valid after an addition.
        items_.emplace_back(std::forward<K>(key), std::move(value));
        noteAdded();
        return {std::prev(items_.end()), true};
    }

    template <class K>
    T& operator[](K&& key) {
        // A missing key is added with a default value, so reading through this operator can change
        // the map; the const form throws instead.
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K>
    const T& operator[](K&& key) const {
        return at(std::forward<K>(key));
    }

    template <class K>
    T& at(const K& key) {
        size_type p = position(std::string_view(key));
        if (p == npos) throw std::out_of_range("key not found");
        return items_[p].second;
    }
    template <class K>
    const T& at(const K& key) const {
        size_type p = position(std::string_view(key));
        if (p == npos) throw std::out_of_range("key not found");
        return items_[p].second;
    }

    template <class K>
    size_type count(const K& key) const {
        return position(std::string_view(key)) == npos ? 0 : 1;
    }

    template <class K>
    iterator find(const K& key) {
        size_type p = position(std::string_view(key));
        return p == npos ? items_.end() : items_.begin() + static_cast<difference_type>(p);
    }
    template <class K>
    const_iterator find(const K& key) const {
        size_type p = position(std::string_view(key));
        return p == npos ? items_.end() : items_.begin() + static_cast<difference_type>(p);
    }

    // Limited to types that convert to a string view, so that a call with an iterator goes to the
    // overloads below.
    template <class K, class = std::enable_if_t<std::is_convertible_v<const K&, std::string_view>>>
    size_type erase(const K& key) {
        size_type p = position(std::string_view(key));
        if (p == npos) return 0;
        erase(items_.begin() + static_cast<difference_type>(p));
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator pos) { return erase(begin() + (pos - cbegin())); }
    // Erasing b from [a, b, c, d] rebuilds b's slot from c and c's slot from d; the resize then
    // drops the moved-from last member. The order of the rest is kept. Positions from the gap on
    // shift, so iterators to them now name other members.
    iterator erase(iterator first, iterator last) {
        if (first == last) return first;
        const difference_type offset = first - items_.begin();
        const difference_type removed = last - first;
        // Keys are const, so the members after the gap are built again in place (as a vector of
        // const-keyed pairs cannot move them).
        for (iterator it = first; it + removed != items_.end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*(it + removed))};
        }
        items_.resize(items_.size() - static_cast<size_type>(removed));
        // Dropped because positions have shifted. Without this, erasing one member and adding
        // another would bring the sizes level again and old positions would be used.
        index_.clear();
        return items_.begin() + offset;
    }

    // The key is copied, since it is const inside the pair; only the value is moved.
    std::pair<iterator, bool> insert(value_type&& v) { return emplace(v.first, std::move(v.second)); }
    std::pair<iterator, bool> insert(const value_type& v) {
        size_type at = position(std::string_view(v.first));
        if (at != npos) return {items_.begin() + static_cast<difference_type>(at), false};
        items_.push_back(v);
        noteAdded();
        return {std::prev(items_.end()), true};
    }
    template <class It, class = std::enable_if_t<std::is_convertible_v<
                            typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
    void insert(It first, It last) {
        // When a key comes twice in the range, its first value stays.
        for (It it = first; it != last; ++it) insert(*it);
    }

    // Order counts: two maps with the same members added in a different order are not equal.
    friend bool operator==(const IndexedMap& a, const IndexedMap& b) { return a.items_ == b.items_; }
    friend bool operator!=(const IndexedMap& a, const IndexedMap& b) { return !(a == b); }
    friend bool operator<(const IndexedMap& a, const IndexedMap& b) { return a.items_ < b.items_; }

private:
    static constexpr size_type npos = static_cast<size_type>(-1);
    // Smaller objects (nearly all of them) are searched member by member, without an index.
    static constexpr size_type kIndexFrom = 16;

    static size_t hashOf(std::string_view k) { return std::hash<std::string_view>{}(k); }

    // Finds the position of a key, or npos. Up to 16 members are compared one by one; from 17 on
    // the index is used and is first rebuilt if its size differs from the vector's. That rebuild
    // can happen during a const lookup, so reading a large object may write to index_.
    size_type position(std::string_view key) const {
        if (items_.size() <= kIndexFrom) {
            for (size_type i = 0; i < items_.size(); ++i)
                if (std::string_view(items_[i].first) == key) return i;
            return npos;
        }
        if (index_.size() != items_.size()) rebuildIndex();
        // Different keys can share a hash, so each candidate's text is compared as well.
        auto [b, e] = index_.equal_range(hashOf(key));
        for (auto it = b; it != e; ++it)
            if (std::string_view(items_[it->second].first) == key) return it->second;
        return npos;
    }

    // Extends the index only if it was current just before the addition: with 20 entries and now
    // 21 members, the entry for position 20 is added. An empty index stays empty, which leaves
    // small objects without one and large ones to the next lookup.
    void noteAdded() {
        if (!index_.empty() && index_.size() + 1 == items_.size())
            index_.emplace(hashOf(items_.back().first), items_.size() - 1);
    }

    // Called when the sizes disagree. Reserving first avoids rehashing while the entries go in.
    void rebuildIndex() const {
        index_.clear();
        index_.reserve(items_.size());
        for (size_type i = 0; i < items_.size(); ++i) index_.emplace(hashOf(items_[i].first), i);
    }

    // The members in the order they were added; positions in index_ refer to this vector.
    Container items_;
    // Hash of a key to its position; kept only for objects over kIndexFrom members.
    mutable std::unordered_multimap<size_t, size_type> index_;
};

}  // namespace engine
