#pragma once
// A list of records whose type the holder only names: the records are made (and so their type
// known in full) where they are added, and each is deleted by the function recorded then. The
// controller holds the race's crossroad records this way without including the race.
// Records never move once added.
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class RecordList {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    iterator() = default;
    explicit iterator(T* const* at) : at_(at) {}
    T& operator*() const { return **at_; }
    T* operator->() const { return *at_; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++at_;
      return old;
    }
    iterator& operator--() {
      --at_;
      return *this;
    }
    iterator operator--(int) {
      iterator old = *this;
      --at_;
      return old;
    }
    iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    iterator operator+(difference_type n) const { return iterator(at_ + n); }
    iterator operator-(difference_type n) const { return iterator(at_ - n); }
    difference_type operator-(const iterator& o) const { return at_ - o.at_; }
    T& operator[](difference_type n) const { return *at_[n]; }
    auto operator<=>(const iterator& o) const = default;

   private:
    T* const* at_ = nullptr;
  };

  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  ~RecordList() { clear(); }

  // Needs T in full: call it where the records are made.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    erase_ = [](T* record) { delete record; };
    auto record = std::make_unique<T>(std::forward<Args>(args)...);
    records_.push_back(record.get());
    return *record.release();
  }
  void clear() {
    for (T* record : records_) erase_(record);
    records_.clear();
  }

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  T& operator[](size_t i) { return *records_[i]; }
  const T& operator[](size_t i) const { return *records_[i]; }
  T& front() { return *records_.front(); }
  const T& front() const { return *records_.front(); }
  T& back() { return *records_.back(); }
  const T& back() const { return *records_.back(); }
  iterator begin() const { return iterator(records_.data()); }
  iterator end() const { return iterator(records_.data() + records_.size()); }

 private:
  std::vector<T*> records_;
  void (*erase_)(T*) = nullptr;
};
