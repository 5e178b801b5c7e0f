#include "frame/array_bases.h"

#include <climits>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

// The type codes of the key sets.
constexpr int kIntegerSet = 10;
constexpr int kStringSet = 13;

// One key of either kind, so that the algorithms can walk keys by position.
struct KeyRef {
  int number = 0;
  const char* text = nullptr;
};

inline KeyRef Ref(int k) { return {k, nullptr}; }
// A null text key stands for the empty text, so that it finds the same slot every time.
inline KeyRef Ref(const char* k) { return {0, k ? k : ""}; }

bool Contains(const ZQ_SetValue& set, bool text, const KeyRef& key, int& pos) {
  return text ? set.SetContains(key.text, pos) : set.SetContains(key.number, pos);
}

void AddAt(ZQ_SetValue& set, bool text, const KeyRef& key, int pos) {
  if (text) set.SetAddAtOffset(key.text, pos);
  else set.SetAddAtOffset(key.number, pos);
}

void AppendIndex(ZQ_Matrix& array, const bool* text, const KeyRef* keys, int n) {
  for (int j = 0; j < n; ++j) {
    if (text[j]) array.AddIndexToString(keys[j].text, j);
    else array.AddIndexToString(keys[j].number, j);
  }
}

// Keys from the last to the first: when key j gains a value, the block size already counts the
// grown later keys and the earlier keys still have their old sizes, which is exactly the layout
// AddNullEntries has to widen.
ZQ_Type* FindSlot(ZQ_Matrix& array, ZQ_SetValue* sets, const bool* text, const KeyRef* keys, int n) {
  constexpr int kMaxKeys = 4;
  if (n < 1 || n > kMaxKeys) return nullptr;
  ZQ_LongPtrVectorOwnsData& slots = array.m_elementVector;
  const bool had = slots.Elements() != 0;

  // Each key set changes only for its own key, so every position can be looked up first. A grid
  // that would outgrow the element vector's int positions is refused before anything changes.
  int pos[kMaxKeys] = {};
  bool present[kMaxKeys] = {};
  long long grid = 1;
  for (int j = 0; j < n; ++j) {
    present[j] = Contains(sets[j], text[j], keys[j], pos[j]);
    grid *= sets[j].SetSize() + (present[j] ? 0 : 1);
    if (grid > INT_MAX) return nullptr;
  }

  int block = 1;
  array.m_CurrentElement = pos[n - 1];
  for (int j = n - 1; j >= 0; --j) {
    if (!present[j]) {
      AddAt(sets[j], text[j], keys[j], pos[j]);
      if (had) slots.AddNullEntries(pos[j], sets[j].SetSize() - 1, block);
    }
    if (j < n - 1) array.m_CurrentElement += pos[j] * block;
    if (j > 0) block *= sets[j].SetSize();
  }
  // A vector without slots gets the whole grid of the key sets as they now stand.
  if (!had) slots.AddNullEntries(0, 0, sets[0].SetSize() * block);

  if (ZQ_Type* element = slots[array.m_CurrentElement]) return element;
  AppendIndex(array, text, keys, n);
  return array.AddElement();
}

// Visits every combination, first key outermost and every key from its last value to its first,
// walking the current element index down from the end of the vector. Should the vector ever hold
// fewer slots than the combinations, the walk stops at slot 0 instead of leaving the vector.
int FillEmptySlots(ZQ_Matrix& array, ZQ_SetValue* sets, const bool* text, int n) {
  constexpr int kMaxKeys = 4;
  if (n < 1 || n > kMaxKeys) return 0;
  ZQ_LongPtrVectorOwnsData& slots = array.m_elementVector;
  int count = 0;
  int pos[kMaxKeys] = {};
  array.m_CurrentElement = slots.Elements();

  // Nested loops as an odometer: depth d runs pos[d] down to 0; an inner loop reads the size of
  // its key set afresh each time it is entered.
  int d = 0;
  pos[0] = sets[0].SetSize() - 1;
  while (d >= 0 && d < kMaxKeys) {
    if (pos[d] < 0) {
      if (--d >= 0) --pos[d];
      continue;
    }
    if (d + 1 < n) {
      ++d;
      pos[d] = sets[d].SetSize() - 1;
      continue;
    }
    if (array.m_CurrentElement <= 0) break;
    --array.m_CurrentElement;
    if (!slots[array.m_CurrentElement]) {
      KeyRef keys[kMaxKeys];
      for (int j = 0; j < n; ++j)
        keys[j] = text[j] ? KeyRef{0, sets[j].String(pos[j])} : KeyRef{sets[j].Integer(pos[j]), nullptr};
      AppendIndex(array, text, keys, n);
      // Only elements that came into being count; a failed creation is no success.
      if (array.AddElement()) ++count;
    }
    --pos[d];
  }
  return count;
}

// The implementation shared by all 28 bases, over the kinds of their keys (int or const char*).
template <class A, class... K>
struct Core {
  static constexpr int N = sizeof...(K);
  static constexpr bool kText[N] = {std::is_same_v<K, const char*>...};
  static_assert(N >= 2 && N <= 4);
  static_assert(((std::is_same_v<K, int> || std::is_same_v<K, const char*>) && ...));

  static void Init(A& a) {
    for (int j = 0; j < N; ++j) a.m_KeySets[j].ResetType(kText[j] ? kStringSet : kIntegerSet);
  }

  static void SetDim(A& a, ZQ_Set* const (&sets)[N]) {
    a.CancelDependenceOnDeclaredSets();
    for (int j = 0; j < N; ++j) {
      a.m_declaredSets[static_cast<std::size_t>(j)] = sets[j];
      sets[j]->AddDependent(&a);
    }
  }

  static ZQ_Type* Find(A& a, K... k) {
    const KeyRef keys[N] = {Ref(k)...};
    return FindSlot(a, a.m_KeySets.at, kText, keys, N);
  }

  static void BuildIndexString(A& a, K... k) {
    const KeyRef keys[N] = {Ref(k)...};
    AppendIndex(a, kText, keys, N);
  }

  static int NewElements(A& a) { return FillEmptySlots(a, a.m_KeySets.at, kText, N); }

  template <class Key>
  static Key Arg(int number, const char* text) {
    if constexpr (std::is_same_v<Key, int>) return number;
    else return text;
  }

  static void CreateMissing(A& a, const char* index) {
    const char* p = index;
    int numbers[N] = {};
    char texts[N][128];
    for (int j = 0; j < N; ++j) {
      const char terminator = j + 1 < N ? ',' : ')';
      const bool read = kText[j] ? ZQ_Matrix::ReadIndex(p, texts[j], terminator)
                                 : ZQ_Matrix::ReadIndex(p, numbers[j], terminator);
      if (!read) return;
    }
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      a.Find(Arg<K>(numbers[I], texts[I])...);
    }(std::make_index_sequence<N>{});
  }
};

}  // namespace

#define ZQ_ARRAY_BASE_DEFINE_COMMON_(NAME, ...)                                                        \
  NAME::NAME() : ZQ_Matrix(Core<NAME, __VA_ARGS__>::N, m_KeySets.at) { Core<NAME, __VA_ARGS__>::Init(*this); } \
  NAME::NAME(const NAME& other) : ZQ_Matrix(other), m_KeySets(other.m_KeySets) {}                   \
  NAME::NAME(NAME&& other) : NAME(static_cast<const NAME&>(other)) {}                                  \
  NAME::~NAME() = default;                                                                             \
  NAME& NAME::operator=(const NAME& other) {                                                           \
    ZQ_Matrix::operator=(other);                                                                       \
    m_KeySets = other.m_KeySets;                                                                       \
    return *this;                                                                                      \
  }                                                                                                    \
  NAME& NAME::operator=(NAME&& other) { return *this = static_cast<const NAME&>(other); }              \
  int NAME::NewElements() { return Core<NAME, __VA_ARGS__>::NewElements(*this); }                     \
  void NAME::CreateMissingArrayElement(const char* index) { Core<NAME, __VA_ARGS__>::CreateMissing(*this, index); }

#define ZQ_ARRAY_BASE_DEFINE_2(a, b)                                                                   \
  ZQ_ARRAY_BASE_DEFINE_COMMON_(ZQ_BASE_##a##b, ZQ_KEY_##a, ZQ_KEY_##b)                                 \
  void ZQ_BASE_##a##b::SetDim(ZQ_Set& s1, ZQ_Set& s2) {                                                \
    Core<ZQ_BASE_##a##b, ZQ_KEY_##a, ZQ_KEY_##b>::SetDim(*this, {&s1, &s2});                           \
  }                                                                                                    \
  ZQ_Type* ZQ_BASE_##a##b::Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2) {                                        \
    return Core<ZQ_BASE_##a##b, ZQ_KEY_##a, ZQ_KEY_##b>::Find(*this, k1, k2);                          \
  }                                                                                                    \
  void ZQ_BASE_##a##b::BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2) {                                \
    Core<ZQ_BASE_##a##b, ZQ_KEY_##a, ZQ_KEY_##b>::BuildIndexString(*this, k1, k2);                     \
  }

#define ZQ_ARRAY_BASE_DEFINE_3(a, b, c)                                                                \
  ZQ_ARRAY_BASE_DEFINE_COMMON_(ZQ_BASE_##a##b##c, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c)                  \
  void ZQ_BASE_##a##b##c::SetDim(ZQ_Set& s1, ZQ_Set& s2, ZQ_Set& s3) {                                 \
    Core<ZQ_BASE_##a##b##c, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c>::SetDim(*this, {&s1, &s2, &s3});       \
  }                                                                                                    \
  ZQ_Type* ZQ_BASE_##a##b##c::Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3) {                      \
    return Core<ZQ_BASE_##a##b##c, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c>::Find(*this, k1, k2, k3);       \
  }                                                                                                    \
  void ZQ_BASE_##a##b##c::BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3) {              \
    Core<ZQ_BASE_##a##b##c, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c>::BuildIndexString(*this, k1, k2, k3);  \
  }

#define ZQ_ARRAY_BASE_DEFINE_4(a, b, c, d)                                                                   \
  ZQ_ARRAY_BASE_DEFINE_COMMON_(ZQ_BASE_##a##b##c##d, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c, ZQ_KEY_##d)         \
  void ZQ_BASE_##a##b##c##d::SetDim(ZQ_Set& s1, ZQ_Set& s2, ZQ_Set& s3, ZQ_Set& s4) {                        \
    Core<ZQ_BASE_##a##b##c##d, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c, ZQ_KEY_##d>::SetDim(*this,                \
                                                                                      {&s1, &s2, &s3, &s4}); \
  }                                                                                                          \
  ZQ_Type* ZQ_BASE_##a##b##c##d::Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3, ZQ_KEY_##d k4) {          \
    return Core<ZQ_BASE_##a##b##c##d, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c, ZQ_KEY_##d>::Find(*this, k1, k2,   \
                                                                                            k3, k4);         \
  }                                                                                                          \
  void ZQ_BASE_##a##b##c##d::BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3, ZQ_KEY_##d k4) {  \
    Core<ZQ_BASE_##a##b##c##d, ZQ_KEY_##a, ZQ_KEY_##b, ZQ_KEY_##c, ZQ_KEY_##d>::BuildIndexString(            \
        *this, k1, k2, k3, k4);                                                                              \
  }

ZQ_ARRAY_BASE_DEFINE_2(I, I)
ZQ_ARRAY_BASE_DEFINE_2(I, S)
ZQ_ARRAY_BASE_DEFINE_2(S, I)
ZQ_ARRAY_BASE_DEFINE_2(S, S)

ZQ_ARRAY_BASE_DEFINE_3(I, I, I)
ZQ_ARRAY_BASE_DEFINE_3(I, I, S)
ZQ_ARRAY_BASE_DEFINE_3(I, S, I)
ZQ_ARRAY_BASE_DEFINE_3(I, S, S)
ZQ_ARRAY_BASE_DEFINE_3(S, I, I)
ZQ_ARRAY_BASE_DEFINE_3(S, I, S)
ZQ_ARRAY_BASE_DEFINE_3(S, S, I)
ZQ_ARRAY_BASE_DEFINE_3(S, S, S)

ZQ_ARRAY_BASE_DEFINE_4(I, I, I, I)
ZQ_ARRAY_BASE_DEFINE_4(I, I, I, S)
ZQ_ARRAY_BASE_DEFINE_4(I, I, S, I)
ZQ_ARRAY_BASE_DEFINE_4(I, I, S, S)
ZQ_ARRAY_BASE_DEFINE_4(I, S, I, I)
ZQ_ARRAY_BASE_DEFINE_4(I, S, I, S)
ZQ_ARRAY_BASE_DEFINE_4(I, S, S, I)
ZQ_ARRAY_BASE_DEFINE_4(I, S, S, S)
ZQ_ARRAY_BASE_DEFINE_4(S, I, I, I)
ZQ_ARRAY_BASE_DEFINE_4(S, I, I, S)
ZQ_ARRAY_BASE_DEFINE_4(S, I, S, I)
ZQ_ARRAY_BASE_DEFINE_4(S, I, S, S)
ZQ_ARRAY_BASE_DEFINE_4(S, S, I, I)
ZQ_ARRAY_BASE_DEFINE_4(S, S, I, S)
ZQ_ARRAY_BASE_DEFINE_4(S, S, S, I)
ZQ_ARRAY_BASE_DEFINE_4(S, S, S, S)
