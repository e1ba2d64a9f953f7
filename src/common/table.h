// Fixed-extent run-wide tables, indexed from 1 as the engine indexes them.
//
// A table has its full extents for the whole run. Its storage is reserved
// with an anonymous mapping, so it reads as zero and the operating system
// commits only the pages that a run touches: a table of 2501 x 207 x 29
// values costs a small model a few pages.
//
// Storage order: the first index is the slowest, so what one pile owns
// (every node and quantity of pile ip) is contiguous and threads that work on
// different piles do not share cache lines.
//
// In the checked build (KORVA_BOUNDS_CHECK) every access is checked against
// the extents and an access outside them stops the program with a message:
// that is a programming error, never an input error (counts from the input
// are checked against the extents where they are read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace korva {

namespace table_detail {
// Reserves n zero bytes lazily; returns nullptr and sets status > 0 on failure.
void* reserve(std::size_t bytes, int32_t& status);
void unreserve(void* p, std::size_t bytes);
[[noreturn]] void out_of_bounds(const char* what, long index, long extent);
}  // namespace table_detail

// Test hook: when positive, the n-th table creation from now fails with an
// allocation status (counted down at every creation). 0 disables it.
void set_table_creation_failure(int nth);

// The indexing that every table shares: the extents, the offset of an entry
// (the first index the slowest) with its bounds check, and the access by
// operator() to the storage that the table's data() gives.
template <class Derived, class T, int... Ext>
class TableIndexing {
 public:
  static constexpr int rank = sizeof...(Ext);
  static constexpr std::size_t count = (std::size_t(Ext) * ...);

  static constexpr int extent(int dim) {
    constexpr int e[] = {Ext...};
    return e[dim - 1];
  }

  template <class... I>
  T& operator()(I... idx) {
    return static_cast<Derived*>(this)->data()[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return static_cast<const Derived*>(this)->data()[offset(idx...)];
  }

 protected:
  static void check([[maybe_unused]] long i, [[maybe_unused]] long n,
                    [[maybe_unused]] const char* what) {
#ifdef KORVA_BOUNDS_CHECK
    if (i < 1 || i > n) table_detail::out_of_bounds(what, i, n);
#endif
  }
  template <class... I>
  static std::size_t offset(I... idx) {
    static_assert(sizeof...(I) == rank, "one index per extent");
    const long ix[] = {long(idx)...};
    constexpr long ex[] = {Ext...};
    std::size_t off = 0;
    for (int d = 0; d < rank; ++d) {
      check(ix[d], ex[d], "index");
      off = off * std::size_t(ex[d]) + std::size_t(ix[d] - 1);
    }
    return off;
  }
};

template <class T, int... Ext>
class Table : public TableIndexing<Table<T, Ext...>, T, Ext...> {
  static_assert(sizeof...(Ext) >= 1 && sizeof...(Ext) <= 3, "1 to 3 indices");
  static_assert(((Ext > 0) && ...), "extents are positive");
  using Base = TableIndexing<Table<T, Ext...>, T, Ext...>;
  using Base::check;

 public:
  using Base::count;
  using Base::extent;

  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() { release(); }

  // Creates the table, every entry zero. Returns 0 or a positive status.
  int32_t create() {
    int32_t status = 0;
    if (data_ == nullptr) {
      data_ = static_cast<T*>(table_detail::reserve(count * sizeof(T), status));
    }
    return status;
  }
  // Releases the table (nothing to do when it was not created). Returns 0.
  int32_t release() {
    if (data_ != nullptr) {
      table_detail::unreserve(data_, count * sizeof(T));
      data_ = nullptr;
    }
    return 0;
  }
  bool created() const { return data_ != nullptr; }

  // Contiguous storage of the entries that share the first index i
  // (a pile's row), for routines that work on a whole row.
  T* row(int i) {
    check(i, extent(1), "first index");
    return data_ + std::size_t(i - 1) * (count / std::size_t(extent(1)));
  }
  T* data() { return data_; }
  const T* data() const { return data_; }

 private:
  T* data_ = nullptr;
};

// One value per pile row, each on a cache line of its own: for the cells
// that the thread analysing a pile writes again and again while other
// threads read and write the cells of the neighbouring piles. Packed side by
// side, eight piles would share one line and every write would take it away
// from the other threads' cores. Indexed and created as a one-index Table.
template <class T, int Ext>
class PileCells {
  static constexpr int LINE = 64;
  static_assert(sizeof(T) <= LINE && LINE % sizeof(T) == 0, "whole values on a line");
  static constexpr int PER_LINE = LINE / int(sizeof(T));

 public:
  static constexpr int rank = 1;
  static constexpr int extent(int) { return Ext; }

  int32_t create() { return cells_.create(); }
  int32_t release() { return cells_.release(); }
  bool created() const { return cells_.created(); }

  T& operator()(int i) { return cells_(i, 1); }
  const T& operator()(int i) const { return cells_(i, 1); }

 private:
  Table<T, Ext, PER_LINE> cells_;  // a table's storage starts on a page
};

// A small table of fixed extents held inside its family struct (control
// tables of a few hundred entries): same indexing, no separate creation.
template <class T, int... Ext>
class FixedTable : public TableIndexing<FixedTable<T, Ext...>, T, Ext...> {
 public:
  using TableIndexing<FixedTable<T, Ext...>, T, Ext...>::count;
  void clear() {
    for (auto& v : data_) v = T{};
  }
  T* data() { return data_; }
  const T* data() const { return data_; }

 private:
  T data_[count] = {};
};

// Puts a family of tables back to its state at the start of a run, in place:
// the input families are too large for a temporary on the stack.
template <class T>
void renew(T& family) {
  family.~T();
  new (&family) T();
}

}  // namespace korva
