/*
 * Implements the host's arrays: an owning vector of element slots, the array base that names,
 * stores and counts elements, and the one-key integer and string arrays. A one-key array keeps its
 * keys in m_keys and its elements in m_elementVector at the same positions; KeySlot inserts a key
 * and its empty slot together so the two stay aligned. An element is made by setting
 * m_CurrentElement, building the index text with AddIndexToString, then calling AddElement, which
 * reads both and clears the text. An array given a set by SetDim registers as its dependent, and
 * DependencyChanged creates elements for keys the set gains.
 */
#include "host/matrix.h"
#include "host/standin/access.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "host/standin/state.h"

// Element vector ------------------------------------------------------------------------------

ZQ_LongPtrVectorOwnsData::ZQ_LongPtrVectorOwnsData(const ZQ_LongPtrVectorOwnsData& other)
    : m_store(other.m_store.size(), nullptr) {}

// The elements already held are deleted before resizing, since this vector is their only owner.
ZQ_LongPtrVectorOwnsData& ZQ_LongPtrVectorOwnsData::operator=(const ZQ_LongPtrVectorOwnsData& other) {
  if (this != &other) {
    Clear();
    m_store.assign(other.m_store.size(), nullptr);
  }
  return *this;
}

ZQ_LongPtrVectorOwnsData::~ZQ_LongPtrVectorOwnsData() { Clear(); }

// Each slot is nulled after its element is deleted and the storage is dropped, so a cleared vector
// reports zero Elements.
void ZQ_LongPtrVectorOwnsData::Clear() {
  for (ZQ_Type*& p : m_store) {
    davavi::StandIn::Delete(p);
    p = nullptr;
  }
  m_store.clear();
  m_store.shrink_to_fit();
}

void ZQ_LongPtrVectorOwnsData::AddNullEntries(int position, int oldSize, int block) {
  if (block <= 0) return;
  if (m_store.empty()) {
    m_store.assign(static_cast<std::size_t>(block), nullptr);
    return;
  }
  // A group that does not tile the vector, or a vector beyond int positions, is refused unchanged.
  const long long count = static_cast<long long>(m_store.size());
  const long long group = static_cast<long long>(oldSize) * block;
  // Position may equal oldSize, which appends the new slots at the end of each group.
  if (group <= 0 || position < 0 || position > oldSize || count % group != 0) return;
  const long long groups = count / group;
  // The new size must stay representable, since Elements reports it as an int.
  if (count + groups * block > INT_MAX) return;

  // Grown first (nothing changes when there is no memory), then every group moved to its new
  // place from the last one down, its new slots opened behind its first `position` blocks.
  const std::size_t g = static_cast<std::size_t>(group), b = static_cast<std::size_t>(block);
  const std::size_t at = static_cast<std::size_t>(position) * b;
  m_store.resize(static_cast<std::size_t>(count + groups * block), nullptr);
  // Example: slots e0..e5, position 1, oldSize 3, block 1 grow to eight, giving
  // e0,null,e1,e2,e3,null,e4,e5. Working from the last group down with move_backward keeps a group
  // from overwriting slots not yet moved, since every destination lies at or right of its source.
  for (std::size_t k = static_cast<std::size_t>(groups); k-- > 0;) {
    ZQ_Type** from = m_store.data() + k * g;
    ZQ_Type** to = m_store.data() + k * (g + b);
    std::move_backward(from + at, from + g, to + g + b);
    std::move_backward(from, from + at, to + at);
    std::fill(to + at, to + at + b, nullptr);
  }
}

// Common array base ---------------------------------------------------------------------------

ZQ_Matrix::ZQ_Matrix(int keyCount, ZQ_SetValue* keySets)
    : m_declaredSets(static_cast<std::size_t>(keyCount > 0 ? keyCount : 0), nullptr),
      m_keySetsAt(reinterpret_cast<std::intptr_t>(keySets) - reinterpret_cast<std::intptr_t>(this)),
      m_keyCount(keyCount) {}

// The copy gets empty slots and a declared-set table of the same length but all null, so it
// depends on no set until SetDim; m_keySetsAt is an offset and so points into the copy.
ZQ_Matrix::ZQ_Matrix(const ZQ_Matrix& other)
    : ZQ_Type(other),
      m_CurrentElement(other.m_CurrentElement),
      m_elementVector(other.m_elementVector),
      m_declaredSets(other.m_declaredSets.size(), nullptr),
      m_keySetsAt(other.m_keySetsAt),
      m_keyCount(other.m_keyCount) {}

// Only the base, the slots (emptied, as in a copy) and the current index follow other; declared
// sets, key count and pending index text stay this array's own.
ZQ_Matrix& ZQ_Matrix::operator=(const ZQ_Matrix& other) {
  if (this != &other) {
    ZQ_Type::operator=(other);
    m_elementVector = other.m_elementVector;
    m_CurrentElement = other.m_CurrentElement;
  }
  return *this;
}

ZQ_Matrix::~ZQ_Matrix() { CancelDependenceOnDeclaredSets(); }

int ZQ_Matrix::NewElements() { return 0; }
void ZQ_Matrix::CreateMissingArrayElement(const char*) {}

ZQ_Type* ZQ_Matrix::AddElement() {
  // Example: an array named CONNECTION with index text "(A" names its element CONNECTION(A). The
  // text is cleared before the checks, so a refused call leaves nothing behind for the next one.
  std::string name = std::string(Name()) + m_indexText + (m_indexText.empty() ? "" : ")");
  m_indexText.clear();
  if (m_CurrentElement < 0 || m_CurrentElement >= m_elementVector.Elements()) return nullptr;
  ZQ_Type* element = NewElement();
  if (!element) return nullptr;
  davavi_test::SetName(*element, name.c_str());
  davavi_test::SetParent(*element, this);
  // Find, FindOrCreate and NewElements reach this only for an empty slot.
  m_elementVector[m_CurrentElement] = element;
  return element;
}

void ZQ_Matrix::AddIndexToString(int key, int position) {
  // Position 0 starts a new index and later positions add a comma, so keys 3 then 7 give "(3,7"
  // and AddElement closes the bracket.
  if (position == 0) m_indexText.assign(1, '(');
  else m_indexText += ",";
  m_indexText += std::to_string(key);
}

void ZQ_Matrix::AddIndexToString(const char* key, int position) {
  if (position == 0) m_indexText.assign(1, '(');
  else m_indexText += ",";
  m_indexText += key ? key : "";
}

namespace {
void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}
}  // namespace

bool ZQ_Matrix::ReadIndex(const char*& text, int& key, char terminator) {
  if (!text) return false;
  const char* p = text;
  SkipBlanks(p);
  if (*p == '(') ++p;
  SkipBlanks(p);
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Stopping above 2147483648 lets the magnitude of INT_MIN through and ends long digit runs
    // before they overflow; the range check below then refuses +2147483648.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  SkipBlanks(p);
  // Example: " ( -12 )" with terminator ')' gives -12 and leaves text just past the bracket; on
  // any failure neither text nor key changes.
  if (*p != terminator) return false;
  key = static_cast<int>(v);
  text = p + 1;
  return true;
}

bool ZQ_Matrix::ReadIndex(const char*& text, char* key, char terminator) {
  if (!text || !key) return false;
  const char* p = text;
  SkipBlanks(p);
  if (*p == '(') ++p;
  SkipBlanks(p);
  // A quoted key ends at the closing quote and keeps its blanks; an unquoted one ends at the
  // terminator or the string's end and loses trailing blanks, so it cannot contain the terminator.
  bool quoted = *p == '"';
  if (quoted) ++p;
  const char* start = p;
  while (*p && (quoted ? *p != '"' : (*p != terminator))) ++p;
  std::size_t length = static_cast<std::size_t>(p - start);
  if (quoted) {
    if (*p != '"') return false;
    ++p;
  }
  while (!quoted && length > 0 && (start[length - 1] == ' ' || start[length - 1] == '\t')) --length;
  SkipBlanks(p);
  // The length is checked before the copy, so a failed read writes nothing into key.
  if (*p != terminator || length > 127) return false;
  std::memcpy(key, start, length);
  key[length] = '\0';
  text = p + 1;
  return true;
}

void ZQ_Matrix::CancelDependenceOnDeclaredSets() {
  // Entries stay in the table; SetDim overwrites slot 0 right after calling this.
  for (ZQ_Set*& s : m_declaredSets) {
    // A set that went away before the array has dropped the array already; never touch it.
    ZQ_VarParamProp* set = s;
    if (set && DependsOn(set))
      set->RemoveDependent(this);
  }
  // Runs from the destructor too, where nothing may throw: an entry without memory is left out.
  try {
    davavi::LogHostCall(this, "CancelDependenceOnDeclaredSets");
  } catch (const std::bad_alloc&) {
  }
}

int ZQ_Matrix::PortCount(bool) const {
  int count = 0;
  for (int i = 0; i < m_elementVector.Elements(); ++i)
    if (ZQ_Type* t = const_cast<ZQ_LongPtrVectorOwnsData&>(m_elementVector)[i]) count += t->PortCount(false);
  return count;
}

// The index is counted down through the elements in slot order, each non-empty element using up
// its own ports; the loop stops at the first port found, or returns null once an element leaves
// the index negative without yielding one.
ZQ_Type* ZQ_Matrix::GetPort(int& index, bool) {
  for (int i = 0; i < m_elementVector.Elements(); ++i) {
    ZQ_Type* t = m_elementVector[i];
    if (!t) continue;
    if (ZQ_Type* found = t->GetPort(index, false)) return found;
    if (index < 0) return nullptr;
  }
  return nullptr;
}

void ZQ_Matrix::DependencyChanged(ZQ_VarParamProp* source) {
  // Only a one-key array reacts, and only to its own declared set; any other source is ignored.
  if (m_keyCount != 1 || m_declaredSets.empty() || m_declaredSets[0] != source) return;
  const ZQ_SetValue& keys = m_declaredSets[0]->v();
  // Example: a string array holding A whose set becomes {A, B} keeps A and creates B. Integer
  // arrays use Find, which creates too. Keys the set loses keep their elements.
  if (auto* s = dynamic_cast<ZQ_BASE_S*>(this)) {
    for (int i = 0, n = keys.SetSize(); i < n; ++i) s->FindOrCreate(keys.String(i));
  } else if (auto* a = dynamic_cast<ZQ_BASE_I*>(this)) {
    for (int i = 0, n = keys.SetSize(); i < n; ++i) a->Find(keys.Integer(i));
  }
}

const char* ZQ_Matrix::ZQ_ContainerId() { return "Matrix MATRIX\tV11"; }

// One-key bases -------------------------------------------------------------------------------

namespace {

// Position of the key, inserting it (and its empty slot) when absent.
template <class Key>
int KeySlot(ZQ_SetValue& keys, ZQ_LongPtrVectorOwnsData& slots, Key key) {
  int pos;
  // A new key gets an empty slot at the offset it took. Example: keys {1, 3} with two slots and
  // key 2 at offset 1 call AddNullEntries(1, 2, 1), giving e1, null, e3. With no slots yet, one
  // empty slot per key is made at once.
  if (!keys.SetContains(key, pos)) {
    bool had = slots.Elements() != 0;
    keys.SetAddAtOffset(key, pos);
    if (had) slots.AddNullEntries(pos, keys.SetSize() - 1, 1);
    else slots.AddNullEntries(0, 0, keys.SetSize());
  }
  return pos;
}

}  // namespace

// Only the address of m_keys is used before it is built; ZQ_Matrix keeps it as an offset from the
// array.
ZQ_BASE_I::ZQ_BASE_I() : ZQ_Matrix(1, &m_keys) { m_keys.ResetType(ZQ_TypeIntegerSet); }
ZQ_BASE_I::ZQ_BASE_I(const ZQ_BASE_I& other) : ZQ_Matrix(other), m_keys(other.m_keys) {}
// Moving copies: the source keeps its elements and the new array gets empty slots.
ZQ_BASE_I::ZQ_BASE_I(ZQ_BASE_I&& other) : ZQ_BASE_I(static_cast<const ZQ_BASE_I&>(other)) {}
ZQ_BASE_I& ZQ_BASE_I::operator=(const ZQ_BASE_I& other) {
  ZQ_Matrix::operator=(other);
  m_keys = other.m_keys;
  return *this;
}
ZQ_BASE_I& ZQ_BASE_I::operator=(ZQ_BASE_I&& other) { return *this = static_cast<const ZQ_BASE_I&>(other); }
ZQ_BASE_I::~ZQ_BASE_I() = default;

// An earlier declared set is released first, so through this call the array depends on at most one
// set.
void ZQ_BASE_I::SetDim(ZQ_Set& set) {
  CancelDependenceOnDeclaredSets();
  m_declaredSets[0] = &set;
  set.AddDependent(this);
}

ZQ_Type* ZQ_BASE_I::Find(int key) {
  m_CurrentElement = KeySlot(m_keys, m_elementVector, key);
  ZQ_Type* element = m_elementVector[m_CurrentElement];
  if (element) return element;
  // A failed creation returns null yet leaves the key in m_keys with an empty slot.
  AddIndexToString(key, 0);
  return AddElement();
}

int ZQ_BASE_I::NewElements() {
  int count = 0;
  // Bounded by both the key count and the slot count; only elements actually made are counted.
  for (int i = m_keys.SetSize() - 1; i >= 0 && i < m_elementVector.Elements(); --i) {
    if (m_elementVector[i]) continue;
    m_CurrentElement = i;
    AddIndexToString(m_keys.Integer(i), 0);
    if (AddElement()) ++count;
  }
  return count;
}

void ZQ_BASE_I::CreateMissingArrayElement(const char* index) {
  const char* p = index;
  int key;
  // Example: "(3)" finds or creates key 3; text that does not parse creates nothing.
  if (ReadIndex(p, key, ')')) Find(key);
}

ZQ_BASE_S::ZQ_BASE_S() : ZQ_Matrix(1, &m_keys) { m_keys.ResetType(ZQ_TypeStringSet); }
ZQ_BASE_S::ZQ_BASE_S(const ZQ_BASE_S& other) : ZQ_Matrix(other), m_keys(other.m_keys) {}
ZQ_BASE_S::ZQ_BASE_S(ZQ_BASE_S&& other) : ZQ_BASE_S(static_cast<const ZQ_BASE_S&>(other)) {}
ZQ_BASE_S& ZQ_BASE_S::operator=(const ZQ_BASE_S& other) {
  ZQ_Matrix::operator=(other);
  m_keys = other.m_keys;
  return *this;
}
ZQ_BASE_S& ZQ_BASE_S::operator=(ZQ_BASE_S&& other) { return *this = static_cast<const ZQ_BASE_S&>(other); }
ZQ_BASE_S::~ZQ_BASE_S() = default;

void ZQ_BASE_S::SetDim(ZQ_Set& set) {
  CancelDependenceOnDeclaredSets();
  m_declaredSets[0] = &set;
  set.AddDependent(this);
}

ZQ_Type* ZQ_BASE_S::Find(const char* key) {
  int pos;
  // An unknown or null key leaves m_CurrentElement as it was; a known key may still yield null
  // when its slot is empty.
  if (!key || !m_keys.SetContains(key, pos)) return nullptr;
  m_CurrentElement = pos;
  return m_elementVector[pos];
}

ZQ_Type* ZQ_BASE_S::FindOrCreate(const char* key) {
  if (!key) return nullptr;
  m_CurrentElement = KeySlot(m_keys, m_elementVector, key);
  ZQ_Type* element = m_elementVector[m_CurrentElement];
  if (element) return element;
  AddIndexToString(key, 0);
  return AddElement();
}

int ZQ_BASE_S::NewElements() {
  int count = 0;
  for (int i = m_keys.SetSize() - 1; i >= 0 && i < m_elementVector.Elements(); --i) {
    if (m_elementVector[i]) continue;
    m_CurrentElement = i;
    AddIndexToString(m_keys.String(i), 0);
    if (AddElement()) ++count;
  }
  return count;
}

void ZQ_BASE_S::CreateMissingArrayElement(const char* index) {
  const char* p = index;
  char key[128];
  // Example: (A) and ( "A" ) both reach key A.
  if (ReadIndex(p, key, ')')) FindOrCreate(key);
}
