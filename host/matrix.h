// Arrays: the element vector, the common array base ZQ_Matrix and the one-key bases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model.h"

// A vector of element slots that owns the elements in it. Copies hold the same number of slots,
// all empty, so that no element ever has two owners.
//
// Slots are numbered row-major over the keys of the array, but the storage behind them need not
// be laid out that way: the vector learns the key axes from the insertions it is asked for, keeps
// room to spare on the inner axes and places each new key value behind the ones already stored, so
// that a new value of an inner key opens its slots without moving every other slot.
class DAVAVI_API ZQ_LongPtrVectorOwnsData {
 public:
  ZQ_LongPtrVectorOwnsData() = default;
  ZQ_LongPtrVectorOwnsData(const ZQ_LongPtrVectorOwnsData& other);
  ZQ_LongPtrVectorOwnsData& operator=(const ZQ_LongPtrVectorOwnsData& other);
  ~ZQ_LongPtrVectorOwnsData();

  int Elements() const { return m_count; }
  // The slot; positions outside the vector read as an empty scratch slot.
  ZQ_Type*& operator[](int i) {
    if (m_plain && static_cast<unsigned>(i) < static_cast<unsigned>(m_count)) return m_store[static_cast<std::size_t>(i)];
    return Slot(i);
  }
  ZQ_Type* At(int i) const { return (i >= 0 && i < m_count) ? m_store[Place(i)] : nullptr; }
  // Inserts `block` empty slots at offset position*block of every group of oldSize*block slots.
  // On an empty vector, creates `block` empty slots.
  void AddNullEntries(int position, int oldSize, int block);
  // Every slot in slot order, contiguous: lays the storage out row-major first when it is not;
  // null when there is no memory for that. Valid until the next AddNullEntries or Clear.
  ZQ_Type* const* Slots();
  void Clear();

 private:
  // One key of the array as the vector knows it: `place` maps the position of a key value to where
  // its slots are stored (empty: the same position); `room` is how many values fit before the
  // storage has to be laid out anew (the outermost axis grows at the end and never needs any).
  struct Axis {
    int size;
    int room;
    std::vector<int> place;
  };

  ZQ_Type*& Slot(int i);
  std::size_t Place(int slot) const;
  bool Boundary(long long block, std::size_t& at);
  void Grow(std::size_t axis, int position);
  void Relay(const std::vector<int>& room);
  void Flatten();

  std::vector<ZQ_Type*> m_store;
  std::vector<Axis> m_axes;  // outermost first; their sizes multiply to m_count, none is 1
  int m_count = 0;
  bool m_plain = true;  // storage index == slot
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
  // A declared set took a new value: one-key arrays make the elements of the new keys.
  void DependencyChanged(ZQ_VarParamProp* source) override;

  int KeyCount() const { return m_keyCount; }
  ZQ_Set*& DeclaredSet(int j) { return m_declaredSets[static_cast<std::size_t>(j)]; }
  ZQ_LongPtrVectorOwnsData& ElementVector() { return m_elementVector; }
  const ZQ_LongPtrVectorOwnsData& ElementVector() const { return m_elementVector; }
  const std::string& IndexText() const { return m_indexText; }

  static const char* ZQ_ContainerId();

  int m_CurrentElement = 0;

 protected:
  ZQ_LongPtrVectorOwnsData m_elementVector;
  std::vector<ZQ_Set*> m_declaredSets;
  ZQ_SetValue* m_keySets;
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
  // The slot of the key, or -1 when it is absent; changes nothing.
  int SlotOf(int key) const;
  int NewElements() override;
  void CreateMissingArrayElement(const char* index) override;
  const ZQ_SetValue& Keys() const { return m_keys; }

 private:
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
  // The slot of the key, or -1 when it is absent; changes nothing.
  int SlotOf(const char* key) const;
  int NewElements() override;
  void CreateMissingArrayElement(const char* index) override;
  const ZQ_SetValue& Keys() const { return m_keys; }

 private:
  friend class ZQ_Matrix;
  ZQ_Type* FindOrCreate(const char* key);
  ZQ_SetValue m_keys;
};
