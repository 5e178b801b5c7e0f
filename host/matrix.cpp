#include "host/matrix.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "host/state.h"

// Element vector ------------------------------------------------------------------------------

ZQ_LongPtrVectorOwnsData::ZQ_LongPtrVectorOwnsData(const ZQ_LongPtrVectorOwnsData& other)
    : m_store(static_cast<std::size_t>(other.m_count), nullptr), m_count(other.m_count) {
  if (m_count > 1) m_axes.push_back({m_count, m_count, {}});
}

ZQ_LongPtrVectorOwnsData& ZQ_LongPtrVectorOwnsData::operator=(const ZQ_LongPtrVectorOwnsData& other) {
  if (this != &other) {
    Clear();
    m_store.assign(static_cast<std::size_t>(other.m_count), nullptr);
    m_count = other.m_count;
    if (m_count > 1) m_axes.push_back({m_count, m_count, {}});
  }
  return *this;
}

ZQ_LongPtrVectorOwnsData::~ZQ_LongPtrVectorOwnsData() { Clear(); }

void ZQ_LongPtrVectorOwnsData::Clear() {
  for (ZQ_Type*& p : m_store) {
    delete p;
    p = nullptr;
  }
  m_store.clear();
  m_axes.clear();
  m_count = 0;
  m_plain = true;
}

ZQ_Type*& ZQ_LongPtrVectorOwnsData::Slot(int i) {
  if (i < 0 || i >= m_count) {
    m_scratch = nullptr;
    return m_scratch;
  }
  return m_store[Place(i)];
}

std::size_t ZQ_LongPtrVectorOwnsData::Place(int slot) const {
  if (m_plain) return static_cast<std::size_t>(slot);
  std::size_t at = 0, stride = 1;
  auto rest = static_cast<unsigned>(slot);
  for (std::size_t k = m_axes.size(); k-- > 0;) {
    const Axis& axis = m_axes[k];
    const auto size = static_cast<unsigned>(axis.size);
    const unsigned q = rest / size;
    const unsigned p = rest - q * size;
    rest = q;
    at += static_cast<std::size_t>(axis.place.empty() ? static_cast<int>(p) : axis.place[p]) * stride;
    stride *= static_cast<std::size_t>(axis.room);
  }
  return at;
}

// Finds the axis boundary below which `block` slots lie, splitting a plainly stored axis when the
// boundary falls inside it (what looked like one axis were several keys). False when no boundary
// fits, as when the insertions so far do not agree with one fixed order of keys.
bool ZQ_LongPtrVectorOwnsData::Boundary(long long block, std::size_t& at) {
  long long below = 1;
  for (std::size_t k = m_axes.size();; --k) {
    if (below == block) {
      at = k;
      return true;
    }
    if (k == 0 || below > block) return false;
    Axis& axis = m_axes[k - 1];
    const long long next = below * axis.size;
    if (block < next) {
      if (block % below != 0) return false;
      const long long inner = block / below;
      if (axis.size % inner != 0 || !axis.place.empty() || axis.room != axis.size) return false;
      const int outer = static_cast<int>(axis.size / inner);
      axis.size = axis.room = static_cast<int>(inner);
      m_axes.insert(m_axes.begin() + static_cast<long>(k - 1), Axis{outer, outer, {}});
      at = k;
      return true;
    }
    below = next;
  }
}

// Lays the storage out with the given room per axis; every stored slot keeps its place.
void ZQ_LongPtrVectorOwnsData::Relay(const std::vector<int>& room) {
  const std::size_t n = m_axes.size();
  std::vector<std::size_t> from(n, 1), to(n, 1);
  for (std::size_t k = n - 1; k-- > 0;) {
    from[k] = from[k + 1] * static_cast<std::size_t>(m_axes[k + 1].room);
    to[k] = to[k + 1] * static_cast<std::size_t>(room[k + 1]);
  }
  std::vector<ZQ_Type*> grown(static_cast<std::size_t>(m_axes[0].size) * to[0], nullptr);
  // Every stored run of the innermost axis moves as a whole; the outer axes count like an odometer.
  const std::size_t run = static_cast<std::size_t>(m_axes[n - 1].size);
  std::vector<int> q(n, 0);
  while (true) {
    std::size_t src = 0, dst = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
      src += static_cast<std::size_t>(q[k]) * from[k];
      dst += static_cast<std::size_t>(q[k]) * to[k];
    }
    std::copy_n(m_store.begin() + static_cast<long>(src), run, grown.begin() + static_cast<long>(dst));
    std::size_t k = n - 1;
    while (k > 0 && ++q[k - 1] == m_axes[k - 1].size) q[--k] = 0;
    if (k == 0) break;
  }
  m_store.swap(grown);
  for (std::size_t k = 0; k < n; ++k) m_axes[k].room = room[k];
}

// Opens a new value of the key of axis `a` at `position`: it is stored behind the values already
// there, so nothing moves unless that axis has no room left.
void ZQ_LongPtrVectorOwnsData::Grow(std::size_t a, int position) {
  Axis& axis = m_axes[a];
  const int stored = axis.size;
  if (a == 0) {
    std::size_t stride = 1;
    for (std::size_t k = 1; k < m_axes.size(); ++k) stride *= static_cast<std::size_t>(m_axes[k].room);
    m_store.resize(m_store.size() + stride, nullptr);
  } else if (axis.size == axis.room) {
    std::vector<int> room;
    for (const Axis& x : m_axes) room.push_back(x.room);
    room[a] = static_cast<int>(std::min<long long>(INT_MAX, axis.room + axis.room / 2 + 1LL));
    Relay(room);
  }
  if (axis.place.empty() && position != axis.size) {
    axis.place.resize(static_cast<std::size_t>(axis.size));
    for (int p = 0; p < axis.size; ++p) axis.place[static_cast<std::size_t>(p)] = p;
  }
  if (!axis.place.empty()) axis.place.insert(axis.place.begin() + position, stored);
  m_count = m_count / axis.size * (axis.size + 1);
  ++axis.size;
  if (a == 0) axis.room = axis.size;
  m_plain = true;
  for (std::size_t k = 0; k < m_axes.size(); ++k)
    if (!m_axes[k].place.empty() || m_axes[k].room != m_axes[k].size) m_plain = false;
}

void ZQ_LongPtrVectorOwnsData::Flatten() {
  if (!m_plain) {
    std::vector<ZQ_Type*> flat(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i) flat[static_cast<std::size_t>(i)] = m_store[Place(i)];
    m_store.swap(flat);
  }
  m_axes.clear();
  if (m_count > 1) m_axes.push_back({m_count, m_count, {}});
  m_plain = true;
}

ZQ_Type* const* ZQ_LongPtrVectorOwnsData::Slots() {
  try {
    Flatten();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_store.data();
}

void ZQ_LongPtrVectorOwnsData::AddNullEntries(int position, int oldSize, int block) {
  if (block <= 0) return;
  if (m_count == 0) {
    m_store.assign(static_cast<std::size_t>(block), nullptr);
    m_count = block;
    m_axes.clear();
    if (block > 1) m_axes.push_back({block, block, {}});
    m_plain = true;
    return;
  }
  // A group that does not tile the vector, or a vector beyond int positions, is refused unchanged.
  const long long group = static_cast<long long>(oldSize) * block;
  if (group <= 0 || position < 0 || position > oldSize || m_count % group != 0) return;
  if (m_count + m_count / group * block > INT_MAX) return;

  std::size_t outer = 0, inner = 0;
  if (oldSize == 1) {
    if (Boundary(block, inner)) {
      m_axes.insert(m_axes.begin() + static_cast<long>(inner), Axis{1, 1, {}});
      Grow(inner, position);
      return;
    }
  } else if (Boundary(group, outer) && Boundary(block, inner) && inner == outer + 1) {
    Grow(outer, position);
    return;
  }

  // Insertions that fit no fixed order of keys: widen every group of the plain layout.
  Flatten();
  const std::size_t groups = static_cast<std::size_t>(m_count / group);
  const std::size_t at = static_cast<std::size_t>(position) * static_cast<std::size_t>(block);
  std::vector<ZQ_Type*> grown;
  grown.reserve(m_store.size() + groups * static_cast<std::size_t>(block));
  for (std::size_t g = 0; g < groups; ++g) {
    auto begin = m_store.begin() + static_cast<long>(g * static_cast<std::size_t>(group));
    grown.insert(grown.end(), begin, begin + static_cast<long>(at));
    grown.insert(grown.end(), static_cast<std::size_t>(block), nullptr);
    grown.insert(grown.end(), begin + static_cast<long>(at), begin + static_cast<long>(group));
  }
  m_store.swap(grown);
  m_count = static_cast<int>(m_store.size());
  m_axes.clear();
  if (m_count > 1) m_axes.push_back({m_count, m_count, {}});
}

// Common array base ---------------------------------------------------------------------------

ZQ_Matrix::ZQ_Matrix(int keyCount, ZQ_SetValue* keySets)
    : m_declaredSets(static_cast<std::size_t>(keyCount > 0 ? keyCount : 0), nullptr),
      m_keySets(keySets),
      m_keyCount(keyCount) {}

ZQ_Matrix::ZQ_Matrix(const ZQ_Matrix& other)
    : ZQ_Type(other),
      m_CurrentElement(other.m_CurrentElement),
      m_elementVector(other.m_elementVector),
      m_declaredSets(other.m_declaredSets.size(), nullptr),
      m_keySets(nullptr),
      m_keyCount(other.m_keyCount) {}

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
  std::string name = std::string(Name()) + m_indexText + (m_indexText.empty() ? "" : ")");
  m_indexText.clear();
  if (m_CurrentElement < 0 || m_CurrentElement >= m_elementVector.Elements()) return nullptr;
  ZQ_Type* element = NewElement();
  if (!element) return nullptr;
  element->SetName(name.c_str());
  element->SetParent(this);
  m_elementVector[m_CurrentElement] = element;
  return element;
}

void ZQ_Matrix::AddIndexToString(int key, int position) {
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
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  SkipBlanks(p);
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
  if (*p != terminator || length > 127) return false;
  std::memcpy(key, start, length);
  key[length] = '\0';
  text = p + 1;
  return true;
}

void ZQ_Matrix::CancelDependenceOnDeclaredSets() {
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
    if (ZQ_Type* t = m_elementVector.At(i)) count += t->PortCount(false);
  return count;
}

ZQ_Type* ZQ_Matrix::GetPort(int& index, bool) {
  for (int i = 0; i < m_elementVector.Elements(); ++i) {
    ZQ_Type* t = m_elementVector.At(i);
    if (!t) continue;
    if (ZQ_Type* found = t->GetPort(index, false)) return found;
    if (index < 0) return nullptr;
  }
  return nullptr;
}

void ZQ_Matrix::DependencyChanged(ZQ_VarParamProp* source) {
  if (m_keyCount != 1 || m_declaredSets.empty() || m_declaredSets[0] != source) return;
  const ZQ_SetValue& keys = m_declaredSets[0]->v();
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
  if (!keys.SetContains(key, pos)) {
    bool had = slots.Elements() != 0;
    keys.SetAddAtOffset(key, pos);
    if (had) slots.AddNullEntries(pos, keys.SetSize() - 1, 1);
    else slots.AddNullEntries(0, 0, keys.SetSize());
  }
  return pos;
}

}  // namespace

ZQ_BASE_I::ZQ_BASE_I() : ZQ_Matrix(1, &m_keys) { m_keys.ResetType(ZQ_TypeIntegerSet); }
ZQ_BASE_I::ZQ_BASE_I(const ZQ_BASE_I& other) : ZQ_Matrix(other), m_keys(other.m_keys) { m_keySets = &m_keys; }
ZQ_BASE_I::ZQ_BASE_I(ZQ_BASE_I&& other) : ZQ_BASE_I(static_cast<const ZQ_BASE_I&>(other)) {}
ZQ_BASE_I& ZQ_BASE_I::operator=(const ZQ_BASE_I& other) {
  ZQ_Matrix::operator=(other);
  m_keys = other.m_keys;
  return *this;
}
ZQ_BASE_I& ZQ_BASE_I::operator=(ZQ_BASE_I&& other) { return *this = static_cast<const ZQ_BASE_I&>(other); }
ZQ_BASE_I::~ZQ_BASE_I() = default;

void ZQ_BASE_I::SetDim(ZQ_Set& set) {
  CancelDependenceOnDeclaredSets();
  DeclaredSet(0) = &set;
  set.AddDependent(this);
}

ZQ_Type* ZQ_BASE_I::Find(int key) {
  m_CurrentElement = KeySlot(m_keys, m_elementVector, key);
  ZQ_Type* element = m_elementVector[m_CurrentElement];
  if (element) return element;
  AddIndexToString(key, 0);
  return AddElement();
}

int ZQ_BASE_I::SlotOf(int key) const {
  int pos;
  return m_keys.SetContains(key, pos) && pos < m_elementVector.Elements() ? pos : -1;
}

int ZQ_BASE_I::NewElements() {
  int count = 0;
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
  if (ReadIndex(p, key, ')')) Find(key);
}

ZQ_BASE_S::ZQ_BASE_S() : ZQ_Matrix(1, &m_keys) { m_keys.ResetType(ZQ_TypeStringSet); }
ZQ_BASE_S::ZQ_BASE_S(const ZQ_BASE_S& other) : ZQ_Matrix(other), m_keys(other.m_keys) { m_keySets = &m_keys; }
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
  DeclaredSet(0) = &set;
  set.AddDependent(this);
}

ZQ_Type* ZQ_BASE_S::Find(const char* key) {
  int pos;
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

int ZQ_BASE_S::SlotOf(const char* key) const {
  int pos;
  return key && m_keys.SetContains(key, pos) && pos < m_elementVector.Elements() ? pos : -1;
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
  if (ReadIndex(p, key, ')')) FindOrCreate(key);
}
