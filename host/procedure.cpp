/*
 * Stands in for the host's procedure machinery. ConstProcValue is a tagged constant.
 * ZQ_ProcedureType holds a routine library handle, a buffer of 64-bit argument words, an array of
 * variable slots read through a cursor, and derivative values. ZQ_ProcedureType_C sizes that
 * storage, and ZQ_ProcedureEquationType ties an equation to one procedure output. BindArguments
 * feeds an argument list through two passes and then fixes the output count. The Pack functions
 * copy slot variables into the buffer, EnsureCompatibleDLLLoaded and GetProcedure13Address load
 * the routine when first needed, and CheckIFailAndOutputs checks what came back. Storage goes
 * through MyAllocate and MyFree, and process-wide atomics count live objects and inject failures.
 */
#include "host/procedure.h"
#include "host/standin/access.h"

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "host/standin/procedures.h"

namespace {

std::atomic<bool> g_alwaysCall{false};
// On by default, unlike the other switch.
std::atomic<bool> g_postsetInputs{true};
std::atomic<long> g_liveProcedures{0};
std::atomic<long> g_liveEquations{0};
// Countdown of equation constructions: n > 0 makes the n-th from now throw.
std::atomic<long> g_throwEquationAt{0};
// Added to each derivative array's size when HandleDerivatives creates one.
std::atomic<long> g_extraDerivatives{0};
// Counts ConstProcValue constructions and assignments.
std::atomic<long> g_constantOperations{0};

template <class T>
T* AllocateZeroed(__int64 count) noexcept {
  // Null for a non-positive count or when count * sizeof(T) would not fit in size_t. Failures of
  // MyAllocate also give null.
  if (count <= 0 || static_cast<unsigned long long>(count) > std::numeric_limits<std::size_t>::max() / sizeof(T))
    return nullptr;
  auto bytes = static_cast<std::size_t>(count) * sizeof(T);
  void* p = MyAllocate(bytes);
  if (p) std::memset(p, 0, bytes);
  return static_cast<T*>(p);
}

template <class T>
T* Duplicate(const T* source, __int64 count) noexcept {
  // Also null when count is not positive. `count` must not exceed the length of `source`.
  if (!source) return nullptr;
  T* p = AllocateZeroed<T>(count);
  if (p) std::memcpy(p, source, static_cast<std::size_t>(count) * sizeof(T));
  return p;
}

void CopyName(char (&target)[64], const char* source) {
  // Truncates to 63 characters plus the terminator, and a null source gives an empty name.
  std::snprintf(target, sizeof target, "%s", source ? source : "");
}

// The element count of an array from its sizes; a negative size or an overflow gives no elements.
__int64 ElementCount(int dimensions, const __int64* sizes) {
  // No dimensions give 1, a single element. Sizes {3, 4} give 12 and {3, -1} give 0.
  if (!sizes || dimensions < 0) return 0;
  __int64 count = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (sizes[d] < 0) return 0;
    // A zero size skips the division, and the count stays 0 from then on.
    if (sizes[d] != 0 && count > std::numeric_limits<__int64>::max() / sizes[d]) return 0;
    count *= sizes[d];
  }
  return count;
}

// The folder of this host library, where the routine libraries are built.
std::string HostFolder() {
  Dl_info info{};
  // dladdr on a function of this library gives the file it was loaded from. The folder keeps its
  // trailing slash, and failure gives an empty string.
  if (dladdr(reinterpret_cast<void*>(&MyAllocate), &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* OpenRoutineLibrary(const char* name) {
  // The name "abc" becomes "libabc.so". The search order is the ZQ_ROUTINE_PATH folder, then the
  // host library's folder, then the loader's default search. RTLD_NOW makes unresolved symbols
  // fail at open.
  const std::string file = std::string("lib") + name + ".so";
  if (const char* folder = std::getenv("ZQ_ROUTINE_PATH"); folder && *folder) {
    if (void* h = dlopen((std::string(folder) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  }
  if (std::string folder = HostFolder(); !folder.empty()) {
    if (void* h = dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  }
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

double ReadWord(const __int64* word) {
  double v;
  // Copies the word's bits into a double rather than casting the pointer.
  std::memcpy(&v, word, sizeof v);
  return v;
}

}  // namespace

ZQ_IncrementalUpdate::~ZQ_IncrementalUpdate() = default;

// ConstProcValue -------------------------------------------------------------------------------

ConstProcValue::ConstProcValue() noexcept : m_kind(None), m_int(0), m_real(0.0), m_text{} { ++g_constantOperations; }

long ConstProcValue::Operations() noexcept { return g_constantOperations.load(); }

ConstProcValue& ConstProcValue::operator=(int v) noexcept {
  ++g_constantOperations;
  m_kind = Int;
  m_int = v;
  return *this;
}

ConstProcValue& ConstProcValue::operator=(double v) noexcept {
  ++g_constantOperations;
  m_kind = Dbl;
  m_real = v;
  return *this;
}

ConstProcValue& ConstProcValue::operator=(const char* v) noexcept {
  ++g_constantOperations;
  m_kind = Text;
  std::snprintf(m_text, sizeof m_text, "%s", v ? v : "");
  return *this;
}

// NaN gives 0. Values beyond int's range clamp to INT_MAX or INT_MIN, and the rest truncate toward
// zero, so 2.9 gives 2 and -2.9 gives -2. Text and None give 0.
int ConstProcValue::Integer() const noexcept {
  switch (m_kind) {
    case Int:
      return m_int;
    case Dbl:
      if (std::isnan(m_real)) return 0;
      if (m_real >= 2147483647.0) return std::numeric_limits<int>::max();
      if (m_real <= -2147483648.0) return std::numeric_limits<int>::min();
      return static_cast<int>(m_real);
    default:
      return 0;
  }
}

double ConstProcValue::Real() const noexcept {
  switch (m_kind) {
    case Int:
      return m_int;
    case Dbl:
      return m_real;
    default:
      return 0.0;
  }
}

// Empty unless the value holds text.
const char* ConstProcValue::String() const noexcept { return m_kind == Text ? m_text : ""; }

// ZQ_ProcedureType -----------------------------------------------------------------------------

ZQ_ProcedureType::ZQ_ProcedureType() : m_pFunction(&m_function) { ++g_liveProcedures; }

ZQ_ProcedureType::ZQ_ProcedureType(const ZQ_ProcedureType& other) : ZQ_PtrVectorObject(other), m_pFunction(&m_function) {
  ++g_liveProcedures;
  CopyStorage(other);
}

ZQ_ProcedureType& ZQ_ProcedureType::operator=(const ZQ_ProcedureType& other) {
  // Without this check, ReleaseStorage would free the source's storage before it is copied.
  if (this == &other) return *this;
  ZQ_PtrVectorObject::operator=(other);
  ReleaseStorage();
  CopyStorage(other);
  return *this;
}

ZQ_ProcedureType::~ZQ_ProcedureType() {
  ReleaseStorage();
  --g_liveProcedures;
}

long ZQ_ProcedureType::LiveObjects() { return g_liveProcedures.load(); }

void ZQ_ProcedureType::ReleaseStorage() noexcept {
  // Frees the four arrays and closes the library. The names stay, so EnsureCompatibleDLLLoaded can
  // open the library again.
  MyFree(m_pBuffer);
  MyFree(m_pDerivatives);
  MyFree(m_ppVariables);
  MyFree(m_pDerivativeMatrix);
  m_pBuffer = nullptr;
  m_pDerivatives = nullptr;
  m_ppVariables = nullptr;
  m_ppCursor = nullptr;
  m_pDerivativeMatrix = nullptr;
  m_lBufferWords = 0;
  m_lVariableSlots = 0;
  if (m_function.handle) dlclose(m_function.handle);
  m_function.handle = nullptr;
  m_function.entry = nullptr;
}

// A copy holds storage of its own. Its routine library is loaded again when it first runs, and it has
// no derivative matrix: the host cannot tell the matrix's length, so the copy's Jacobian makes its own.
void ZQ_ProcedureType::CopyStorage(const ZQ_ProcedureType& o) noexcept {
  // The names are copied and the handle is not.
  std::memcpy(m_function.library, o.m_function.library, sizeof m_function.library);
  std::memcpy(m_function.routine, o.m_function.routine, sizeof m_function.routine);
  m_pFunction = &m_function;
  m_pRoutineReals = o.m_pRoutineReals;
  m_nRoutineValue = o.m_nRoutineValue;
  m_lRoutineWord = o.m_lRoutineWord;
  m_nSolverInputs = o.m_nSolverInputs;
  m_nInputVariables = o.m_nInputVariables;
  m_nOutputCount = o.m_nOutputCount;
  m_lInputElements = o.m_lInputElements;
  m_lOutputElements = o.m_lOutputElements;
  m_bHostFlag = o.m_bHostFlag;
  m_bChanged = o.m_bChanged;
  m_nOutputWord = o.m_nOutputWord;
  m_lastCall = o.m_lastCall;
  m_lLastFailure = o.m_lLastFailure;
  m_bLastCheckFlag = o.m_bLastCheckFlag;
  m_bPresetOutputs = o.m_bPresetOutputs;
  m_bModeFlag = o.m_bModeFlag;
  m_nModeValue = o.m_nModeValue;
  m_pComponentList = o.m_pComponentList;
  m_pUpdateController = o.m_pUpdateController;
  m_nFinalizeCalls = o.m_nFinalizeCalls;
  m_nFinalizeOffset = o.m_nFinalizeOffset;
  m_nFinalizeWords = o.m_nFinalizeWords;
  m_nCreateCalls = o.m_nCreateCalls;
  m_nNegateCalls = o.m_nNegateCalls;

  // A failed duplication leaves the array null and its count 0.
  m_pBuffer = Duplicate(o.m_pBuffer, o.m_lBufferWords);
  m_lBufferWords = m_pBuffer ? o.m_lBufferWords : 0;
  m_pDerivatives = Duplicate(o.m_pDerivatives, o.m_lNonZeros);
  // The count is kept when the values were duplicated or the source had none, and becomes 0 when
  // duplication failed.
  m_lNonZeros = (m_pDerivatives || !o.m_pDerivatives) ? o.m_lNonZeros : 0;
  m_ppVariables = Duplicate(o.m_ppVariables, o.m_lVariableSlots);
  m_lVariableSlots = m_ppVariables ? o.m_lVariableSlots : 0;
  // The copy's cursor starts at its first slot, wherever the source's cursor stood.
  m_ppCursor = m_ppVariables;
}

// Deletes the object itself, so it must have been created with new.
void ZQ_ProcedureType::Destroy() { delete this; }
const char* ZQ_ProcedureType::Name() const { return m_function.routine; }
ZQ_COMPONENTLISTNAME* ZQ_ProcedureType::ComponentListName() const { return m_pComponentList; }
int ZQ_ProcedureType::Jacobian(double*, int&) { return 0; }
int ZQ_ProcedureType::Residuals(double*, int&) { return 0; }
int ZQ_ProcedureType::Precall(bool) { return 0; }
int ZQ_ProcedureType::Postcall(bool) { return 0; }
void ZQ_ProcedureType::InitializeCStrings() {}

// Output slots follow the input slots and i counts from 0: with two inputs, output 1 is slot 3.
// Null when out of range or without slots.
ZQ_VarParam* ZQ_ProcedureType::OutputVar(int i) const {
  if (!m_ppVariables || i < 0 || i >= m_lOutputElements) return nullptr;
  __int64 slot = m_nInputVariables + static_cast<__int64>(i);
  return slot < m_lVariableSlots ? m_ppVariables[slot] : nullptr;
}

// Stores the flag and base twice, as mode and as routine values, and takes the library and routine
// names as they are now.
void ZQ_ProcedureType::SetMode(bool presetOutputs, int languageBase) {
  m_bModeFlag = presetOutputs;
  m_nModeValue = languageBase;
  m_bPresetOutputs = presetOutputs;
  m_nRoutineValue = languageBase;
  CopyName(m_function.library, DLLName());
  CopyName(m_function.routine, ProcedureName());
}

bool ZQ_ProcedureType::LastCall(CallType type) const { return m_lastCall == type; }
bool ZQ_ProcedureType::AlwaysCall() { return g_alwaysCall.load(); }
bool ZQ_ProcedureType::PostsetInputs() { return g_postsetInputs.load(); }
void ZQ_ProcedureType::SetAlwaysCall(bool on) { g_alwaysCall.store(on); }
void ZQ_ProcedureType::SetPostsetInputs(bool on) { g_postsetInputs.store(on); }
void ZQ_ProcedureType::SetExtraDerivatives(long extra) { g_extraDerivatives.store(extra < 0 ? 0 : extra); }
bool ZQ_ProcedureType::PresetOutputs() const { return m_bPresetOutputs; }
ZQ_IncrementalUpdate* ZQ_ProcedureType::UpdateController() const { return m_pUpdateController; }

int ZQ_ProcedureType::EnsureCompatibleDLLLoaded(int version) {
  // The names are read only while no library is open. Later changes to DLLName take effect only
  // after ReleaseStorage.
  if (!m_function.handle) {
    // The names as the procedure answers them now, when the library is first needed.
    CopyName(m_function.library, DLLName());
    CopyName(m_function.routine, ProcedureName());
    if (!m_function.library[0]) return ZQ_ProcNoLibrary;
    m_function.handle = OpenRoutineLibrary(m_function.library);
    m_function.entry = nullptr;
    if (!m_function.handle) return ZQ_ProcNoLibrary;
  }
  // A routine library states the interface it serves in "<library>InterfaceVersion".
  std::string versionName = std::string(m_function.library) + "InterfaceVersion";
  // A library without the version function counts as compatible. An older one yields
  // ZQ_ProcIncompatible and stays open.
  if (void* f = dlsym(m_function.handle, versionName.c_str())) {
    auto interfaceVersion = reinterpret_cast<int (*)()>(f);
    if (interfaceVersion() < version) return ZQ_ProcIncompatible;
  }
  return 0;
}

decltype(DLLFunction::entry) ZQ_ProcedureType::GetProcedure13Address(DLLFunction* function) {
  if (!function || !function->handle) return nullptr;
  // The entry is looked up by routine name once and cached, and it is null if the symbol is
  // missing.
  if (!function->entry)
    function->entry = reinterpret_cast<decltype(DLLFunction::entry)>(dlsym(function->handle, function->routine));
  return function->entry;
}

int ZQ_ProcedureType::CheckIFailAndOutputs(__int64 failure, CallType type, bool report) {
  // The call type, failure and flag are stored before any check, so they are kept even when the
  // call is judged bad.
  m_lastCall = type;
  m_lLastFailure = failure;
  m_bLastCheckFlag = report;
  if (failure != 0) return ZQ_ProcRoutineFailed;
  if (!m_pBuffer) return ZQ_ProcBadOutputs;
  // Each output word must lie in the buffer and hold a finite double. With output word 4 and two
  // outputs, words 4 and 5 are checked, and a NaN or an infinity yields ZQ_ProcBadOutputs.
  for (int k = 0; k < m_nOutputCount; ++k) {
    __int64 word = static_cast<__int64>(m_nOutputWord) + k;
    if (word < 0 || word >= m_lBufferWords || !std::isfinite(ReadWord(m_pBuffer + word))) return ZQ_ProcBadOutputs;
  }
  return 0;
}

void ZQ_ProcedureType::FillingPassDone() {
  // Output counts that are negative or beyond int's range become 0.
  m_nOutputCount = m_lOutputElements < 0 || m_lOutputElements > std::numeric_limits<int>::max()
                       ? 0
                       : static_cast<int>(m_lOutputElements);
}

// Codes 2 to 4 take one 8-byte word, and code 5 takes 40 bytes, the width of a PackStr field.
// Other codes take nothing.
int ZQ_ProcedureType::TypeSize(int typeCode) const {
  switch (typeCode) {
    case 2:
    case 3:
    case 4:
      return 8;
    case 5:
      return 40;
    default:
      return 0;
  }
}

bool ZQ_ProcedureType::PackIntegerArray(__int64* destination, int dimensions, const __int64* sizes) {
  const __int64 count = ElementCount(dimensions, sizes);
  // Returns the current changed flag untouched when storage is missing.
  if (!destination || !m_pBuffer || !m_ppVariables || !m_ppCursor) return m_bChanged;
  // The destination's word index in the buffer. Elements past the buffer's end or past the last
  // slot are not packed.
  const __int64 first = destination - m_pBuffer;
  ZQ_VarParam** end = m_ppVariables + m_lVariableSlots;
  for (__int64 k = 0; k < count && m_ppCursor < end; ++k) {
    if (first + k < 0 || first + k >= m_lBufferWords) break;
    // The cursor moves on even past a null slot, so each element uses one slot.
    ZQ_VarParam* v = *m_ppCursor++;
    if (!v) continue;
    __int64 value = v->Integer();
    __int64 old;
    std::memcpy(&old, destination + k, sizeof old);
    // m_bChanged is only ever set here, never cleared, so the result covers every pack since the
    // flag was last cleared elsewhere.
    if (old != value) {
      std::memcpy(destination + k, &value, sizeof value);
      m_bChanged = true;
    }
  }
  return m_bChanged;
}

bool ZQ_ProcedureType::PackRealArray(double* destination, int dimensions, const __int64* sizes) {
  const __int64 count = ElementCount(dimensions, sizes);
  if (!destination || !m_pBuffer || !m_ppVariables || !m_ppCursor) return m_bChanged;
  auto* bytes = reinterpret_cast<unsigned char*>(destination);
  // Converts the byte offset to a word index, since the buffer is made of 8-byte words.
  const __int64 first = (bytes - reinterpret_cast<unsigned char*>(m_pBuffer)) / 8;
  ZQ_VarParam** end = m_ppVariables + m_lVariableSlots;
  for (__int64 k = 0; k < count && m_ppCursor < end; ++k) {
    if (first + k < 0 || first + k >= m_lBufferWords) break;
    ZQ_VarParam* v = *m_ppCursor++;
    if (!v) continue;
    double value = v->Real();
    double old;
    std::memcpy(&old, bytes + 8 * k, sizeof old);
    // Written as !(old == value) so that a NaN always counts as a change.
    if (!(old == value)) {
      std::memcpy(bytes + 8 * k, &value, sizeof value);
      m_bChanged = true;
    }
  }
  return m_bChanged;
}

// ZQ_ProcedureType_C ---------------------------------------------------------------------------

ZQ_ProcedureType_C::ZQ_ProcedureType_C() = default;
ZQ_ProcedureType_C::ZQ_ProcedureType_C(const ZQ_ProcedureType_C& other) = default;
ZQ_ProcedureType_C& ZQ_ProcedureType_C::operator=(const ZQ_ProcedureType_C& other) = default;
ZQ_ProcedureType_C::~ZQ_ProcedureType_C() = default;

// The language base stored by SetMode.
int ZQ_ProcedureType_C::LanguageBaseIndex() const { return m_nModeValue; }
bool ZQ_ProcedureType_C::IsFortran() const { return false; }

void ZQ_ProcedureType_C::FinalizeConstruction(int outputWord, int bufferWords) {
  ++m_nFinalizeCalls;
  m_nFinalizeOffset = outputWord;
  m_nFinalizeWords = bufferWords;
  // Only the buffer and the slots are rebuilt, and the derivative values stay.
  MyFree(m_pBuffer);
  MyFree(m_ppVariables);
  m_pBuffer = nullptr;
  m_ppVariables = nullptr;
  m_ppCursor = nullptr;
  m_lBufferWords = 0;
  m_lVariableSlots = 0;
  // At least one word, so that a procedure without arguments still has a buffer.
  const __int64 words = bufferWords > 0 ? bufferWords : 1;
  m_pBuffer = AllocateZeroed<__int64>(words);
  if (m_pBuffer) m_lBufferWords = words;
  // Inputs plus outputs: 2 input variables and 3 output elements give 5 slots. An allocation
  // failure leaves the array null with a count of 0.
  const __int64 slots = static_cast<__int64>(m_nInputVariables) + m_lOutputElements;
  if (slots > 0) {
    m_ppVariables = AllocateZeroed<ZQ_VarParam*>(slots);
    if (m_ppVariables) m_lVariableSlots = slots;
  }
  m_ppCursor = m_ppVariables;
  m_nOutputWord = outputWord;
  // Unlike FillingPassDone, a negative output count passes through unchanged.
  m_nOutputCount = m_lOutputElements > std::numeric_limits<int>::max() ? 0 : static_cast<int>(m_lOutputElements);
}

void ZQ_ProcedureType_C::HandleDerivatives(bool negate) {
  if (!negate) {
    ++m_nCreateCalls;
    MyFree(m_pDerivatives);
    m_pDerivatives = nullptr;
    m_lNonZeros = 0;
    __int64 entries = 0;
    // Three inputs, two outputs and one extra give 7 zeroed doubles. A product or sum that would
    // overflow gives no array.
    if (m_lInputElements > 0 && m_lOutputElements > 0 &&
        m_lInputElements <= std::numeric_limits<__int64>::max() / m_lOutputElements)
      entries = m_lInputElements * m_lOutputElements;
    if (entries > 0 && entries <= std::numeric_limits<__int64>::max() - g_extraDerivatives.load())
      entries += g_extraDerivatives.load();
    if (entries > 0) {
      m_pDerivatives = AllocateZeroed<double>(entries);
      if (m_pDerivatives) m_lNonZeros = entries;
    }
    return;
  }
  ++m_nNegateCalls;
  // Without both arrays the negation does nothing, while the call is still counted.
  if (!m_pDerivativeMatrix || !m_pDerivatives) return;
  // The matrix has the call's entries, which may be fewer than the derivative values kept.
  __int64 entries = 0;
  if (m_lInputElements > 0 && m_lOutputElements > 0 &&
      m_lInputElements <= std::numeric_limits<__int64>::max() / m_lOutputElements)
    entries = m_lInputElements * m_lOutputElements;
  // Never reads past the derivative values that were allocated.
  if (entries > m_lNonZeros) entries = m_lNonZeros;
  // 0 - d rather than -d, so that a zero derivative stays +0.
  for (__int64 e = 0; e < entries; ++e) m_pDerivativeMatrix[e] = 0.0 - m_pDerivatives[e];
}

bool ZQ_ProcedureType_C::PackStr(char* destination, const char* text) {
  if (!destination) return m_bChanged;
  // Texts fill a 40-byte field padded with zeros by strncpy. A text of 40 or more characters keeps
  // no terminator.
  char field[40] = {};
  std::strncpy(field, text ? text : "", sizeof field);
  // All 40 bytes are compared, padding included. The destination must have 40 writable bytes.
  if (std::memcmp(destination, field, sizeof field) != 0) {
    std::memcpy(destination, field, sizeof field);
    m_bChanged = true;
  }
  return m_bChanged;
}

bool ZQ_ProcedureType_C::PackStringArray(char* destination, int dimensions, const __int64* sizes) {
  const __int64 count = ElementCount(dimensions, sizes);
  if (!destination || !m_pBuffer || !m_ppVariables || !m_ppCursor) return m_bChanged;
  // The text slots follow the pointer words of a C routine.
  char* slots = destination + (IsFortran() ? 0 : 8 * count);
  const auto* end = reinterpret_cast<const char*>(m_pBuffer + m_lBufferWords);
  ZQ_VarParam** last = m_ppVariables + m_lVariableSlots;
  for (__int64 k = 0; k < count && m_ppCursor < last; ++k) {
    char* slot = slots + 40 * k;
    // Stops at the first slot that would run past the buffer's end.
    if (slot + 40 > end) break;
    ZQ_VarParam* v = *m_ppCursor++;
    if (v) PackStr(slot, v->String());
  }
  return m_bChanged;
}

// ZQ_ProcedureEquationType ---------------------------------------------------------------------

ZQ_ProcedureEquationType::ZQ_ProcedureEquationType(ZQ_ProcedureType* procedure, int number, int a,
                                                   ZQ_Containable* owner, const char* text, int index, int b,
                                                   const char* name)
    : m_procedure(procedure), m_number(number), m_a(a), m_owner(owner), m_text{}, m_index(index), m_b(b), m_name{} {
  // The throw comes before the names are copied and the object is counted. With n = 2, the next
  // construction lowers it to 1 and succeeds, and the one after throws and leaves 0.
  long n = g_throwEquationAt.load();
  if (n > 0) {
    g_throwEquationAt.store(n - 1);
    if (n == 1) throw std::runtime_error("procedure equation refused");
  }
  CopyName(m_text, text);
  CopyName(m_name, name);
  // Named with the copy, which may be truncated, not the caller's text.
  davavi_test::SetName(*this, m_name);
  ++g_liveEquations;
}

ZQ_ProcedureEquationType::~ZQ_ProcedureEquationType() { --g_liveEquations; }
ZQ_ProcedureType* ZQ_ProcedureEquationType::ProcedureEquation() const { return m_procedure; }
// With no procedure, both calls return 0.
int ZQ_ProcedureEquationType::Precall(bool report) { return m_procedure ? m_procedure->Precall(report) : 0; }
int ZQ_ProcedureEquationType::Postcall(bool report) { return m_procedure ? m_procedure->Postcall(report) : 0; }
bool ZQ_ProcedureEquationType::Torn() const { return false; }
ZQ_VarParam* ZQ_ProcedureEquationType::OutputVar() const {
  // Equation numbers count from 1: number 1 asks for output 0.
  return m_procedure ? m_procedure->OutputVar(m_number - 1) : nullptr;
}
long ZQ_ProcedureEquationType::LiveObjects() { return g_liveEquations.load(); }
void ZQ_ProcedureEquationType::ThrowOnConstruction(long n) { g_throwEquationAt.store(n < 0 ? 0 : n); }

// Binding of procedure calls ------------------------------------------------------------------

namespace davavi {

ProcArgument ProcArgument::Int(int v) {
  ProcArgument a;
  a.kind = Integer;
  a.integer = v;
  return a;
}
ProcArgument ProcArgument::Dbl(double v) {
  ProcArgument a;
  a.kind = Real;
  a.real = v;
  return a;
}
ProcArgument ProcArgument::Str(const char* v) {
  ProcArgument a;
  a.kind = Text;
  // A null text becomes empty.
  a.text = v ? v : "";
  return a;
}
ProcArgument ProcArgument::IntMember(int v) {
  // The same value as Int, passed as a set member instead.
  ProcArgument a = Int(v);
  a.kind = IntegerMember;
  return a;
}
ProcArgument ProcArgument::StrMember(const char* v) {
  ProcArgument a = Str(v);
  a.kind = TextMember;
  return a;
}
ProcArgument ProcArgument::Var(ZQ_VarParam& v) {
  ProcArgument a;
  a.kind = Variable;
  a.variable = &v;
  return a;
}
ProcArgument ProcArgument::Vector(const std::vector<ZQ_VarParam*>& elements) {
  ProcArgument a;
  a.kind = Array;
  // One dimension, sized by the element count. Null elements are kept here and skipped when
  // passed.
  a.sizes = {static_cast<int>(elements.size())};
  a.elements = elements;
  return a;
}

void ArgumentPass(ZQ_DynamicProcExtensions& p, const std::vector<ProcArgument>& arguments) {
  for (const ProcArgument& a : arguments) {
    switch (a.kind) {
      case ProcArgument::Integer:
        p.Argument(a.integer);
        break;
      case ProcArgument::Real:
        p.Argument(a.real);
        break;
      case ProcArgument::Text:
        p.Argument(a.text.c_str());
        break;
      case ProcArgument::IntegerMember: {
        // A one-member range from v to v. The iterator is moved onto that member before it is
        // passed.
        ZQ_IntSetValue set(a.integer, a.integer);
        ZQ_IntegerSetIter it(set);
        it.Next();
        p.Argument(it);
        break;
      }
      case ProcArgument::TextMember: {
        SUValue set;
        set.ResetType(ZQ_TypeStringSet);
        int pos = 0;
        // SetContains gives the position at which SetAddAtOffset then adds the single text.
        set.SetContains(a.text.c_str(), pos);
        set.SetAddAtOffset(a.text.c_str(), pos);
        ZQ_StringSetIter it(set);
        it.Next();
        p.Argument(it);
        break;
      }
      case ProcArgument::Variable:
        if (a.variable) p.Argument(*a.variable);
        break;
      case ProcArgument::Array:
        // An argument with no value opens the array, and its sizes and elements follow.
        p.Argument();
        for (int size : a.sizes) p.SetDimensionSize(size);
        for (ZQ_VarParam* e : a.elements)
          if (e) p.Element(*e);
        break;
    }
  }
  // Every pass ends with LastArgument, even for an empty list.
  p.LastArgument();
}

void BindArguments(ZQ_DynamicProcExtensions& p, const std::vector<ProcArgument>& arguments) {
  // The same list is passed twice, and FillingPassDone runs only after the second pass and only
  // for a ZQ_ProcedureType.
  ArgumentPass(p, arguments);
  ArgumentPass(p, arguments);
  if (auto* procedure = dynamic_cast<ZQ_ProcedureType*>(&p)) davavi_test::FillingPassDone(*procedure);
}

}  // namespace davavi
