// Arrays: the element vector, the common array base ZQ_Matrix and the one-key bases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model.h"

// A vector of element slots that owns the elements in it, row-major over the keys of its array.
// Copies hold the same number of slots, all empty, so that no element ever has two owners.
class DAVAVI_API ZQ_LongPtrVectorOwnsData {
 public:
  ZQ_LongPtrVectorOwnsData() = default;
  ZQ_LongPtrVectorOwnsData(const ZQ_LongPtrVectorOwnsData& other);
  ZQ_LongPtrVectorOwnsData& operator=(const ZQ_LongPtrVectorOwnsData& other);
  ~ZQ_LongPtrVectorOwnsData();

  int Elements() const { return static_cast<int>(m_store.size()); }
  // The slot; positions outside the vector read as an empty scratch slot.
  ZQ_Type*& operator[](int i) {
    if (static_cast<unsigned>(i) < m_store.size()) return m_store[static_cast<std::size_t>(i)];
    m_scratch = nullptr;
    return m_scratch;
  }
  // Inserts `block` empty slots at offset position*block of every group of oldSize*block slots,
  // in place. On an empty vector, creates `block` empty slots.
  void AddNullEntries(int position, int oldSize, int block);

 private:
  friend struct davavi::StandIn;
  void Clear();

  std::vector<ZQ_Type*, davavi::detail::Charged<ZQ_Type*>> m_store;
  ZQ_Type* m_scratch = nullptr;
};

class DAVAVI_API ZQ_Matrix : public ZQ_Type {
 public:
  ZQ_Matrix(int keyCount, ZQ_SetValue* keySets);
  ZQ_Matrix(const ZQ_Matrix& other);
  ZQ_Matrix& operator=(const ZQ_Matrix& other);
  ~ZQ_Matrix() override;

  virtual ZQ_Type* NewElement() = 0;
  virtual int NewElements();
  virtual void CreateMissingArrayElement(const char* index);

  // Creates the element of the slot at the current element index through NewElement, names it
  // from the index text built so far and stores it; null when NewElement yields none.
  ZQ_Type* AddElement();
  void AddIndexToString(int key, int position);
  void AddIndexToString(const char* key, int position);
  // Reads one key followed by `terminator` and advances the text; false when there is none.
  static bool ReadIndex(const char*& text, int& key, char terminator);
  // The buffer holds 128 characters: a longer key fails and nothing is written past it.
  static bool ReadIndex(const char*& text, char* key, char terminator);
  void CancelDependenceOnDeclaredSets();

  int PortCount(bool all) const override;
  ZQ_Type* GetPort(int& index, bool all) override;

  static const char* ZQ_ContainerId();

  // What array bases read and write directly: the current element index, the element vector and
  // the declared-set table (one entry per key, in key order).
  int m_CurrentElement = 0;
  ZQ_LongPtrVectorOwnsData m_elementVector;
  std::vector<ZQ_Set*> m_declaredSets;

 private:
  friend struct davavi::StandIn;
  // A declared set took a new value: one-key arrays make the elements of the new keys.
  void DependencyChanged(ZQ_VarParamProp* source) override;

  // Where the key sets lie, from the array's own address, so that a copy finds its own.
  std::ptrdiff_t m_keySetsAt;
  int m_keyCount;
  std::string m_indexText;
};

class DAVAVI_API ZQ_BASE_I : public ZQ_Matrix {
 public:
  ZQ_BASE_I();
  ZQ_BASE_I(const ZQ_BASE_I& other);
  ZQ_BASE_I(ZQ_BASE_I&& other);
  ZQ_BASE_I& operator=(const ZQ_BASE_I& other);
  ZQ_BASE_I& operator=(ZQ_BASE_I&& other);
  ~ZQ_BASE_I() override;

  void SetDim(ZQ_Set& set);
  // The element of the key, created when missing.
  ZQ_Type* Find(int key);
  int NewElements() override;
  void CreateMissingArrayElement(const char* index) override;

 private:
  friend struct davavi::StandIn;
  ZQ_SetValue m_keys;
};

class DAVAVI_API ZQ_BASE_S : public ZQ_Matrix {
 public:
  ZQ_BASE_S();
  ZQ_BASE_S(const ZQ_BASE_S& other);
  ZQ_BASE_S(ZQ_BASE_S&& other);
  ZQ_BASE_S& operator=(const ZQ_BASE_S& other);
  ZQ_BASE_S& operator=(ZQ_BASE_S&& other);
  ~ZQ_BASE_S() override;

  void SetDim(ZQ_Set& set);
  // The element of the key, or null; never creates.
  ZQ_Type* Find(const char* key);
  int NewElements() override;
  void CreateMissingArrayElement(const char* index) override;

 private:
  friend struct davavi::StandIn;
  friend class ZQ_Matrix;
  ZQ_Type* FindOrCreate(const char* key);
  ZQ_SetValue m_keys;
};
