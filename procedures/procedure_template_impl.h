// Member definitions of ZQ_ProcedureTemplate; included by procedure_template.h only.
#pragma once

#define ZQ_PROC_TEMPLATE template <class TProc, int NInputs, int NOutputs, int NDims, class TBase, int NVersion>
#define ZQ_PROC ZQ_ProcedureTemplate<TProc, NInputs, NOutputs, NDims, TBase, NVersion>

namespace zq_proc_detail {

inline double ReadReal(const __int64* word) {
  double v;
  std::memcpy(&v, word, sizeof v);
  return v;
}

inline void WriteReal(__int64* word, double v) { std::memcpy(word, &v, sizeof v); }

// a * b for non-negative counts; false when it does not fit.
inline bool MultiplyCounts(__int64 a, __int64 b, __int64& product) {
  if (a < 0 || b < 0) return false;
  if (a != 0 && b > std::numeric_limits<__int64>::max() / a) return false;
  product = a * b;
  return true;
}

}  // namespace zq_proc_detail

// Construction, copies, destruction ------------------------------------------------------------

ZQ_PROC_TEMPLATE
ZQ_PROC::ZQ_ProcedureTemplate() : TBase(), ZQ_DynamicProcExtensions() {
  for (int i = 0; i < TotalArgs(); ++i)
    ::new (static_cast<void*>(m_Constants + i * sizeof(ConstProcValue))) ConstProcValue();
  // The host base's flag that this procedure does not use.
  this->m_bHostFlag = false;
}

ZQ_PROC_TEMPLATE
ZQ_PROC::ZQ_ProcedureTemplate(const ZQ_ProcedureTemplate& other) : TBase(other), ZQ_DynamicProcExtensions(other) {
  CopyMembers(other);
}

ZQ_PROC_TEMPLATE
ZQ_PROC& ZQ_PROC::operator=(const ZQ_ProcedureTemplate& other) {
  TBase::operator=(other);
  ZQ_DynamicProcExtensions::operator=(other);
  // Assigned to itself, the object keeps its members and owned arrays as they are: releasing the
  // arrays first would lose the source's.
  if (this != &other) {
    ReleaseOwned();
    CopyMembers(other);
  }
  return *this;
}

ZQ_PROC_TEMPLATE
ZQ_PROC::~ZQ_ProcedureTemplate() { ReleaseOwned(); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::ReleaseOwned() noexcept {
  zq::FreeArray(m_pSavedOutputs);
  zq::FreeArray(m_plRows);
  zq::FreeArray(m_plCols);
  m_pSavedOutputs = nullptr;
  m_plRows = nullptr;
  m_plCols = nullptr;
}

// Takes every member of the source; the owned arrays are duplicated, or left out together when the
// host has no memory for them (the next run numbers the entries again).
ZQ_PROC_TEMPLATE
void ZQ_PROC::CopyMembers(const ZQ_ProcedureTemplate& o) {
  m_nElementCount = o.m_nElementCount;
  m_nDimsLeft = o.m_nDimsLeft;
  m_nDimCursor = o.m_nDimCursor;
  m_nFirstOutputDim = o.m_nFirstOutputDim;
  std::memcpy(m_lDimSizes, o.m_lDimSizes, sizeof m_lDimSizes);
  m_nArg = o.m_nArg;
  m_nBufferWords = o.m_nBufferWords;
  std::memcpy(m_lOffsets, o.m_lOffsets, sizeof m_lOffsets);
  m_bSizing = o.m_bSizing;
  std::memcpy(m_bByReference, o.m_bByReference, sizeof m_bByReference);
  std::memcpy(m_Constants, o.m_Constants, sizeof m_Constants);
  m_bNewValues = o.m_bNewValues;
  m_lVariableRoom = o.m_lVariableRoom;
  m_bProtocolFault = o.m_bProtocolFault;
  m_bRunPending = o.m_bRunPending;
  m_bEquationsIncomplete = o.m_bEquationsIncomplete;
  m_bWroteBack = o.m_bWroteBack;
  m_bHostOutOfMemory = o.m_bHostOutOfMemory;
  m_bEquationsOutOfMemory = o.m_bEquationsOutOfMemory;
  m_lArgElements = o.m_lArgElements;

  if (o.m_pSavedOutputs && o.m_nOutputCount > 0) {
    m_pSavedOutputs = zq::AllocateArray<double>(static_cast<std::size_t>(o.m_nOutputCount));
    if (m_pSavedOutputs)
      std::memcpy(m_pSavedOutputs, o.m_pSavedOutputs, sizeof(double) * static_cast<std::size_t>(o.m_nOutputCount));
  }
  if (o.m_plRows && o.m_plCols && o.m_lNonZeros > 0) {
    const auto n = static_cast<std::size_t>(o.m_lNonZeros);
    m_plRows = zq::AllocateArray<__int64>(n);
    m_plCols = m_plRows ? zq::AllocateArray<__int64>(n) : nullptr;
    if (m_plRows && m_plCols) {
      std::memcpy(m_plRows, o.m_plRows, n * sizeof(__int64));
      std::memcpy(m_plCols, o.m_plCols, n * sizeof(__int64));
    } else {
      zq::FreeArray(m_plRows);
      m_plRows = nullptr;
      m_plCols = nullptr;
    }
  }
}

// The argument protocol ------------------------------------------------------------------------

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument() { SetArg(true); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(ZQ_VarParam& v) {
  SetArg(true);
  // Through the interface, so that a procedure that binds elements its own way is asked.
  static_cast<ZQ_DynamicProcExtensions*>(this)->Element(v);
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(double value) { ConstantArgument(value); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(ZQ_IntegerSetIter& it) { ConstantArgument(it.Integer()); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(int value) { ConstantArgument(value); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(ZQ_StringSetIter& it) { ConstantArgument(it.String()); }

ZQ_PROC_TEMPLATE
void ZQ_PROC::Argument(const char* text) { ConstantArgument(text); }

// Ends the current position. An array whose sizes did not all come breaks the layout of everything
// after it; a position bound to variables must have exactly the elements its sizes give, or every
// walk over the variable table would take other elements for it.
ZQ_PROC_TEMPLATE
void ZQ_PROC::CloseArgument() {
  if (m_lArgElements < 0 || m_nArg < 0 || m_nArg >= TotalArgs()) return;
  if (m_bSizing && TProc::Dimensions(m_nArg) > 0 && m_nDimsLeft > 0) {
    Fault();
    return;
  }
  if (m_bByReference[m_nArg] && m_lArgElements != ExpectedElements(m_nArg)) Fault();
}

// Adds the words of `bytes` bytes to the buffer; a buffer beyond the 32-bit range is refused.
ZQ_PROC_TEMPLATE
void ZQ_PROC::AddWords(__int64 bytes) {
  if (bytes < 0) {
    Fault();
    return;
  }
  const __int64 words = bytes / 8 + (bytes % 8 != 0 ? 1 : 0);
  const __int64 total = static_cast<__int64>(m_nBufferWords) + words;
  if (total > std::numeric_limits<int>::max()) {
    Fault();
    return;
  }
  m_nBufferWords = static_cast<int>(total);
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::SetArg(bool byReference) {
  CloseArgument();
  m_lArgElements = 0;
  if (m_nArg + 1 >= TotalArgs()) {
    // More positions than the procedure has: the call is ignored.
    m_nArg = TotalArgs();
    Fault();
    return;
  }
  ++m_nArg;
  // The filling pass binds each position as the sizing pass did.
  if (!m_bSizing && m_bByReference[m_nArg] != byReference) Fault();
  m_bByReference[m_nArg] = byReference;
  // A constant has one value; an array position cannot hold it.
  if (!byReference && TProc::Dimensions(m_nArg) > 0) Fault();
  if (!m_bSizing) return;
  SetOffset(m_nBufferWords);
  m_nDimsLeft = TProc::Dimensions(m_nArg);
  if (m_nDimsLeft == 0)
    AddWords(this->TypeSize(TProc::Type(m_nArg)));
  else
    m_nElementCount = 1;
  if (m_nArg == InputArgs()) m_nFirstOutputDim = m_nDimCursor;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::SetOffset(int words) {
  if (m_nArg < 0 || m_nArg >= TotalArgs()) return;
  m_lOffsets[m_nArg] = static_cast<__int64>(words) + this->LanguageBaseIndex();
}

ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::GetOffset(int i) const {
  if (i < 0 || i >= TotalArgs()) return -1;
  return m_lOffsets[i] - this->LanguageBaseIndex();
}

ZQ_PROC_TEMPLATE
const __int64* ZQ_PROC::GetOffsets(int i) const {
  return (i >= 0 && i < TotalArgs()) ? &m_lOffsets[i] : nullptr;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::SetDimensionSize(int n) {
  if (!m_bSizing) return;
  if (m_nArg < 0 || m_nArg >= TotalArgs() || m_nDimsLeft <= 0 || m_nDimCursor >= kDimSlots) {
    // A size for a scalar, or beyond the position's dimensions: ignored.
    Fault();
    return;
  }
  if (n < 0) {
    Fault();
    n = 0;
  }
  m_lDimSizes[m_nDimCursor++] = n;
  --m_nDimsLeft;
  __int64 count = 0;
  if (!zq_proc_detail::MultiplyCounts(m_nElementCount, n, count) || count > std::numeric_limits<int>::max()) {
    Fault();
    count = 0;
  }
  m_nElementCount = static_cast<int>(count);
  if (m_nDimsLeft > 0) return;
  const int type = TProc::Type(m_nArg);
  // A text array of a C routine starts with one pointer word per element.
  if (type == 5 && !this->IsFortran()) AddWords(8 * count);
  AddWords(count * this->TypeSize(type));
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::Element(ZQ_VarParam& v) {
  if (m_nArg >= TotalArgs()) {
    Fault();
    return;
  }
  ++m_lArgElements;
  // An element before any position belongs to no argument.
  if (m_nArg < 0) Fault();
  if (m_nArg < InputArgs()) {
    // Without a table (the host had no memory for it) nothing is kept, and no breach is recorded.
    if (m_bSizing) {
      if (v.IsSolverVariable()) ++this->m_nSolverInputs;
    } else if (this->m_ppVariables && this->m_nInputVariables < m_lVariableRoom) {
      this->m_ppVariables[this->m_nInputVariables] = &v;
    } else if (this->m_ppVariables) {
      Fault();
    }
    ++this->m_nInputVariables;
    ++this->m_lInputElements;
    return;
  }
  if (!m_bSizing) {
    const __int64 slot = static_cast<__int64>(this->m_nInputVariables) + this->m_lOutputElements;
    if (this->m_ppVariables && slot < m_lVariableRoom)
      this->m_ppVariables[slot] = &v;
    else if (this->m_ppVariables)
      Fault();
  }
  ++this->m_lOutputElements;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::LastArgument() {
  // Closes the last position of either pass, once; later calls find no position open. The filling
  // pass must bind as many solver variables as the sizing pass announced.
  const bool open = m_lArgElements >= 0;
  CloseArgument();
  m_lArgElements = -1;
  if (!m_bSizing) {
    if (open && this->m_ppVariables && SolverInputsNow() != this->m_nSolverInputs) Fault();
    return;
  }
  if (m_nArg != TotalArgs() - 1) Fault();
  P()->CreateDerivatives();
  m_lVariableRoom = static_cast<__int64>(this->m_nInputVariables) + this->m_lOutputElements;
  // An output position never opened has no offset: the outputs then start behind everything laid out.
  __int64 outputWord = m_nArg >= InputArgs() && m_nArg < TotalArgs() ? GetOffset(InputArgs()) : m_nBufferWords;
  this->FinalizeConstruction(static_cast<int>(outputWord), m_nBufferWords);
  // What the host was just asked for and did not provide: it had no memory for it.
  __int64 entries = 0;
  const bool wantsDerivatives =
      TProc::ReturnsDerivatives() &&
      zq_proc_detail::MultiplyCounts(this->m_lInputElements, this->m_lOutputElements, entries) && entries > 0;
  if (!this->m_pBuffer || (m_lVariableRoom > 0 && !this->m_ppVariables) || (wantsDerivatives && !this->m_pDerivatives))
    m_bHostOutOfMemory = true;
  this->m_lInputElements = 0;
  this->m_lOutputElements = 0;
  this->m_nInputVariables = 0;
  m_nArg = -1;
  m_bSizing = false;
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::ByReference(int i) const { return i >= 0 && i < TotalArgs() && m_bByReference[i]; }

ZQ_PROC_TEMPLATE
int ZQ_PROC::GetIntegerArg(int i) const { return (i >= 0 && i < TotalArgs()) ? Constants()[i].Integer() : 0; }

ZQ_PROC_TEMPLATE
double ZQ_PROC::GetRealArg(int i) const { return (i >= 0 && i < TotalArgs()) ? Constants()[i].Real() : 0.0; }

ZQ_PROC_TEMPLATE
const char* ZQ_PROC::GetStringArg(int i) const { return (i >= 0 && i < TotalArgs()) ? Constants()[i].String() : ""; }

// Packing --------------------------------------------------------------------------------------

ZQ_PROC_TEMPLATE
void ZQ_PROC::PackInputVars() {
  m_nDimCursor = 0;
  m_nArg = 0;
  this->m_ppCursor = this->m_ppVariables;
  while (m_nArg < InputArgs()) {
    switch (TProc::Type(m_nArg)) {
      case 2:
      case 3:
        if (ByReference(m_nArg))
          PackVarInteger();
        else
          PackVal(GetIntegerArg(m_nArg));
        break;
      case 4:
        if (ByReference(m_nArg))
          PackVarReal();
        else
          PackVal(GetRealArg(m_nArg));
        break;
      case 5:
        if (ByReference(m_nArg))
          PackVarString();
        else
          PackVal(GetStringArg(m_nArg));
        break;
      default:
        ++m_nArg;
        break;
    }
  }
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVal(int value) {
  const int i = m_nArg++;
  const __int64 word = GetOffset(i);
  if (!WordInBuffer(word)) return this->m_bChanged;
  const __int64 v = value;
  __int64 old;
  std::memcpy(&old, this->m_pBuffer + word, sizeof old);
  if (old != v) {
    std::memcpy(this->m_pBuffer + word, &v, sizeof v);
    this->m_bChanged = true;
  }
  return this->m_bChanged;
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVal(double value) {
  const int i = m_nArg++;
  const __int64 word = GetOffset(i);
  if (!WordInBuffer(word)) return this->m_bChanged;
  // Equal only when ordered and equal: +0 equals -0, a NaN always differs.
  if (!(zq_proc_detail::ReadReal(this->m_pBuffer + word) == value)) {
    zq_proc_detail::WriteReal(this->m_pBuffer + word, value);
    this->m_bChanged = true;
  }
  return this->m_bChanged;
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVal(const char* text) {
  const int i = m_nArg++;
  const __int64 word = GetOffset(i);
  if (!WordInBuffer(word)) return this->m_bChanged;
  return this->PackStr(reinterpret_cast<char*>(this->m_pBuffer + word), text);
}

// The next input element at the packing cursor, or null past the inputs.
ZQ_PROC_TEMPLATE
ZQ_VarParam* ZQ_PROC::NextInputVariable() {
  if (!this->m_ppVariables || !this->m_ppCursor) return nullptr;
  if (this->m_ppCursor - this->m_ppVariables >= InputEntries()) return nullptr;
  return *this->m_ppCursor++;
}

ZQ_PROC_TEMPLATE
template <class PackArray, class Read>
bool ZQ_PROC::PackVarArgument(bool mayEndAtBuffer, PackArray packArray, Read read) {
  const int n = TProc::Dimensions(m_nArg);
  if (n != 0) {
    const __int64 first = GetOffset(m_nArg++);
    const bool placed = mayEndAtBuffer ? (this->m_pBuffer && first >= 0 && first <= m_nBufferWords) : WordInBuffer(first);
    if (m_nDimCursor >= 0 && m_nDimCursor + n <= kDimSlots && placed)
      packArray(this->m_pBuffer + first, n, &m_lDimSizes[m_nDimCursor]);
    m_nDimCursor += n;
    return this->m_bChanged;
  }
  ZQ_VarParam* v = NextInputVariable();
  if (!v) {
    ++m_nArg;
    return this->m_bChanged;
  }
  return PackVal(read(*v));
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVarInteger() {
  return PackVarArgument(
      false, [this](__int64* at, int n, const __int64* dims) { this->PackIntegerArray(at, n, dims); },
      [](ZQ_VarParam& v) { return v.Integer(); });
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVarReal() {
  return PackVarArgument(
      true,
      [this](__int64* at, int n, const __int64* dims) { this->PackRealArray(reinterpret_cast<double*>(at), n, dims); },
      [](ZQ_VarParam& v) { return v.Real(); });
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::PackVarString() {
  return PackVarArgument(
      false,
      [this](__int64* at, int n, const __int64* dims) { this->PackStringArray(reinterpret_cast<char*>(at), n, dims); },
      [](ZQ_VarParam& v) { return v.String(); });
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::PackOutputVars() {
  const __int64 first = GetOffset(InputArgs());
  if (!this->m_ppVariables || !this->m_ppCursor) return;
  const __int64 end = TableEntries();
  for (int j = 0; j < this->m_nOutputCount; ++j) {
    if (this->m_ppCursor - this->m_ppVariables >= end || !WordInBuffer(first + j)) return;
    ZQ_VarParam* v = *this->m_ppCursor++;
    if (v) zq_proc_detail::WriteReal(this->m_pBuffer + first + j, v->Real());
  }
}

// The elements of position `position`: the product of its sizes from `dimCursor` on, which moves past
// them. Sizes that are missing or negative count as none.
ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::ElementsOf(int position, int& dimCursor) const {
  __int64 count = 1;
  for (int d = 0; d < TProc::Dimensions(position); ++d, ++dimCursor) {
    const __int64 size = (dimCursor >= 0 && dimCursor < kDimSlots) ? m_lDimSizes[dimCursor] : 0;
    if (!zq_proc_detail::MultiplyCounts(count, size, count)) count = 0;
  }
  return count;
}

ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::ExpectedElements(int position) const {
  int dim = 0;
  for (int i = 0; i < position; ++i) dim += TProc::Dimensions(i);
  return ElementsOf(position, dim);
}

ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::TableEntries() const {
  if (!this->m_ppVariables || m_bSizing || m_bProtocolFault) return 0;
  const __int64 bound = static_cast<__int64>(this->m_nInputVariables) + this->m_lOutputElements;
  return bound < m_lVariableRoom ? bound : m_lVariableRoom;
}

ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::InputEntries() const {
  const __int64 table = TableEntries();
  return this->m_nInputVariables < table ? this->m_nInputVariables : table;
}

ZQ_PROC_TEMPLATE
__int64 ZQ_PROC::SolverInputsNow() const {
  __int64 solver = 0;
  for (__int64 i = 0, n = InputEntries(); i < n; ++i)
    if (ZQ_VarParam* v = this->m_ppVariables[i]; v && v->IsSolverVariable()) ++solver;
  return solver;
}

// Writes back what the routine left for the inputs it may change. The cursors end at 0.
ZQ_PROC_TEMPLATE
void ZQ_PROC::UnpackInputVars() {
  m_nDimCursor = 0;
  this->m_ppCursor = this->m_ppVariables;
  ZQ_Value value(0.0, 0x3E000000u);
  const __int64 room = TableEntries();
  __int64 at = 0;  // entry of the variable table under the cursor
  const __int64 bufferBytes = this->m_pBuffer ? 8 * static_cast<__int64>(m_nBufferWords) : 0;
  auto* bytes = reinterpret_cast<unsigned char*>(this->m_pBuffer);
  auto changed = [this](ZQ_VarParam* v) {
    m_bWroteBack = true;
    if (ZQ_IncrementalUpdate* controller = this->UpdateController()) controller->VariableChanged(v, 0);
  };
  m_nArg = 0;
  while (m_nArg < InputArgs()) {
    const int i = m_nArg;
    const __int64 count = ElementsOf(i, m_nDimCursor);
    if (!TProc::IsVariableInput(i)) {
      at = count > room - at ? room : at + count;
      ++m_nArg;
      continue;
    }
    const int type = TProc::Type(i);
    const __int64 first = GetOffset(i);
    if (type == 2 || type == 3 || type == 4) {
      for (__int64 e = 0; e < count && at < room; ++e) {
        ZQ_VarParam* v = this->m_ppVariables[at++];
        if (!v || !v->IsSolverVariable()) continue;
        const __int64 word = first + e;
        if (word < 0 || 8 * word + 8 > bufferBytes) continue;
        double x;
        if (type == 4) {
          x = zq_proc_detail::ReadReal(this->m_pBuffer + word);
          if (v->Real() == x) continue;
        } else {
          __int64 w;
          std::memcpy(&w, bytes + 8 * word, sizeof w);
          if (static_cast<__int64>(v->Integer()) == w) continue;
          x = static_cast<double>(w);
        }
        if (v->IsDefaultAssignment()) {
          value.ResetValue(x);
          v->Assign(&value);
        } else {
          v->SetCurrentValue(x);
        }
        changed(v);
      }
    } else if (type == 5) {
      char text[41] = {};
      for (__int64 e = 0; e < count; ++e) {
        const __int64 at40 = 8 * first + 40 * e;
        if (first < 0 || at40 + 40 > bufferBytes) break;
        std::memset(text, 0, sizeof text);
        std::memcpy(text, bytes + at40, 40);
        for (int p = 40; p >= 0 && (text[p] == '\0' || text[p] == ' '); --p) text[p] = '\0';
        if (at >= room) break;
        ZQ_VarParam* v = this->m_ppVariables[at++];
        if (text[0] == '\0' || !v || !v->IsSolverVariable()) continue;
        const char* current = v->String();
        if (current && std::strcmp(current, text) == 0) continue;
        if (v->IsDefaultAssignment()) {
          value.ResetValue(text);
          v->Assign(&value);
        } else {
          v->SetCurrentValue(text);
        }
        changed(v);
      }
    }
    ++m_nArg;
  }
  if (this->m_ppVariables) this->m_ppCursor = this->m_ppVariables + at;
  m_nDimCursor = 0;
  m_nArg = 0;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::InitializeCStrings() {
  int dim = 0;
  for (int i = 0; i < InputArgs(); ++i) {
    const int d = TProc::Dimensions(i);
    if (d == 0) continue;
    if (TProc::Type(i) != 5) {
      dim += d;
      continue;
    }
    const __int64 count = ElementsOf(i, dim);
    const __int64 first = GetOffset(i);
    const int slot = this->TypeSize(5);
    if (!this->m_pBuffer || first < 0 || count <= 0) continue;
    // The pointer words, then the text slots right behind them.
    const __int64 endByte = 8 * (first + count) + count * slot;
    if (endByte > 8 * static_cast<__int64>(m_nBufferWords)) continue;
    auto* texts = reinterpret_cast<unsigned char*>(this->m_pBuffer + first + count);
    for (__int64 k = 0; k < count; ++k) {
      void* address = texts + k * slot;
      std::memcpy(this->m_pBuffer + first + k, &address, sizeof address);
    }
  }
}

// Running the routine --------------------------------------------------------------------------

// Whether the call's state lets the routine run: every count in agreement with what the host provided.
ZQ_PROC_TEMPLATE
int ZQ_PROC::Readiness() const {
  if (m_bSizing || m_bProtocolFault) return ZQ_ProcBadArguments;
  if (m_bHostOutOfMemory) return ZQ_ProcNoMemory;
  if (m_bEquationsIncomplete) return m_bEquationsOutOfMemory ? ZQ_ProcNoMemory : ZQ_ProcNoEquations;
  if (!this->m_pBuffer || (m_lVariableRoom > 0 && !this->m_ppVariables)) return ZQ_ProcNotReady;
  if (static_cast<__int64>(this->m_nInputVariables) + this->m_lOutputElements != m_lVariableRoom)
    return ZQ_ProcBadArguments;
  if (this->m_nOutputCount != this->m_lOutputElements) return ZQ_ProcBadArguments;
  __int64 entries = 0;
  if (!zq_proc_detail::MultiplyCounts(this->m_lInputElements, this->m_lOutputElements, entries))
    return ZQ_ProcBadArguments;
  // No derivative values at all (a copy whose host base could not duplicate them) is missing storage;
  // fewer than the call has is a breach. The host may keep more.
  if (TProc::ReturnsDerivatives() && entries > 0 && !this->m_pDerivatives) return ZQ_ProcNotReady;
  if (TProc::ReturnsDerivatives() && entries > this->m_lNonZeros) return ZQ_ProcBadArguments;
  if (this->m_lNonZeros > 0 && !this->m_pDerivatives) return ZQ_ProcNotReady;
  if (m_nFirstOutputDim < 0 || m_nFirstOutputDim >= kDimSlots) return ZQ_ProcBadArguments;
  return 0;
}

ZQ_PROC_TEMPLATE
int ZQ_PROC::CallFn(CallType type, bool flag) {
  int kind = type;
  // After a failed or cut-short run, no earlier answer stands: the routine runs again.
  const bool retry = m_bRunPending;
  switch (static_cast<int>(type)) {
    case zq::kCallPrecall:
      if (!retry && this->LastCall(Kind(zq::kCallPrecall))) return 0;
      if (this->m_pDerivatives)
        for (__int64 e = 0; e < this->m_lNonZeros; ++e) this->m_pDerivatives[e] = 0.0;
      this->m_bChanged = true;
      break;
    case zq::kCallPostcall:
      if (!retry && (this->LastCall(Kind(zq::kCallPostcall)) || this->LastCall(Kind(zq::kCallNone))))
        return 0;
      this->m_bChanged = true;
      break;
    case zq::kCallResiduals:
    case zq::kCallJacobian:
    case zq::kCallResidualsAndDerivatives:
      if (kind != zq::kCallResidualsAndDerivatives)
        kind = TProc::ReturnsDerivatives() ? zq::kCallResidualsAndDerivatives : zq::kCallResiduals;
      this->m_bChanged = !(this->LastCall(Kind(kind)) && !ZQ_ProcedureType::AlwaysCall() &&
                           InputArgs() != 0);
      break;
    default:
      break;
  }
  if (retry) this->m_bChanged = true;
  if (const int ready = Readiness(); ready < 0) {
    m_bRunPending = true;
    return ready;
  }

  PackInputVars();
  if (!this->m_bChanged) return 0;
  m_bNewValues = true;
  const int status = RunRoutine(kind, flag, false);
  m_bRunPending = status < 0;
  return status;
}

ZQ_PROC_TEMPLATE
int ZQ_PROC::RunRoutine(int kind, bool flag, bool probe) {
  if (this->PresetOutputs()) PackOutputVars();

  __int64 failure = 1;
  __int64 code = kind;
  __int64 value = this->m_nRoutineValue;
  __int64 scratch = 0;
  int status = this->EnsureCompatibleDLLLoaded(NVersion);
  if (status < 0) return status;
  ZQ_COMPONENTLISTNAME* list = this->ComponentListName();
  if (list) list->BeginPropertiesCall();
  // The entries of this call: Readiness holds them within the host's count. The routine is told
  // these alone, so that entries the host keeps beyond them are never numbered or written.
  __int64 numbered = this->m_lInputElements * this->m_lOutputElements;
  if (numbered > this->m_lNonZeros) numbered = 0;  // no derivative storage for a routine that gives none
  if (!m_plRows && this->m_lNonZeros != 0) {
    const auto n = static_cast<std::size_t>(this->m_lNonZeros);
    m_plRows = zq::AllocateArray<__int64>(n);
    m_plCols = m_plRows ? zq::AllocateArray<__int64>(n) : nullptr;
    if (!m_plRows || !m_plCols) {
      zq::FreeArray(m_plRows);
      m_plRows = nullptr;
      m_plCols = nullptr;
      if (list) list->EndPropertiesCall();
      return ZQ_ProcNoMemory;
    }
    // Output elements outer, input elements inner, both from 1; entries beyond name nothing (0).
    __int64 e = 0;
    for (__int64 j = 1; j <= this->m_lOutputElements; ++j)
      for (__int64 k = 1; k <= this->m_lInputElements && e < this->m_lNonZeros; ++k, ++e) {
        m_plRows[e] = j;
        m_plCols[e] = k;
      }
    for (; e < this->m_lNonZeros; ++e) m_plRows[e] = m_plCols[e] = 0;
  }
  const auto entry = this->GetProcedure13Address(this->m_pFunction);
  if (!entry) {
    if (list) list->EndPropertiesCall();
    return ZQ_ProcNoRoutine;
  }
  if (!probe) m_bWroteBack = false;
  double* buffer = reinterpret_cast<double*>(this->m_pBuffer);
  entry(&code, buffer, &m_lDimSizes[0], buffer, &m_lDimSizes[m_nFirstOutputDim], &m_lOffsets[0],
        &m_lOffsets[InputArgs()], &this->m_lRoutineWord, this->m_pRoutineReals, &value, &numbered, m_plRows,
        m_plCols, &scratch, this->m_pDerivatives, &failure);
  if (list) list->EndPropertiesCall();

  status = this->CheckIFailAndOutputs(failure, Kind(kind), flag);
  if (status >= 0 && this->LastCall(Kind(zq::kCallResidualsAndDerivatives)) && !DerivativesFinite(numbered))
    status = ZQ_ProcBadDerivatives;
  if (status < 0) return status;
  if (this->LastCall(Kind(zq::kCallResiduals)) || this->LastCall(Kind(zq::kCallResidualsAndDerivatives))) {
    // A probe's inputs are not the variables' values: nothing of them is written back.
    if (!probe && ZQ_ProcedureType::PostsetInputs()) UnpackInputVars();
    if (this->LastCall(Kind(zq::kCallResidualsAndDerivatives))) P()->NegateDerivatives();
  }
  return status;
}

ZQ_PROC_TEMPLATE
bool ZQ_PROC::DerivativesFinite(__int64 entries) const {
  if (!this->m_pDerivatives) return true;
  for (__int64 e = 0; e < entries; ++e)
    if (!std::isfinite(this->m_pDerivatives[e])) return false;
  return true;
}

// Evaluation -----------------------------------------------------------------------------------

ZQ_PROC_TEMPLATE
int ZQ_PROC::Residuals(double* values, int& count) {
  const int status = CallFn(Kind(zq::kCallResiduals), true);
  if (status < 0 || !values) {
    count += this->m_nOutputCount;
    return status;
  }
  const __int64 first = GetOffset(InputArgs());
  for (int k = 0; k < this->m_nOutputCount; ++k) {
    const __int64 slot = static_cast<__int64>(this->m_nInputVariables) + k;
    ZQ_VarParam* v = slot < TableEntries() ? this->m_ppVariables[slot] : nullptr;
    const double computed = WordInBuffer(first + k) ? zq_proc_detail::ReadReal(this->m_pBuffer + first + k) : 0.0;
    values[count] = (v ? v->Real() : 0.0) - computed;
    ++count;
  }
  return status;
}

// Per output element: 1 for the element itself, then the negated derivative for each input element that
// is a solver variable, read from the derivative matrix: the host fills it after each run of a routine
// that gives derivatives, the difference path after the runs of one that does not.
ZQ_PROC_TEMPLATE
int ZQ_PROC::Jacobian(double* values, int& count) {
  if (!this->m_pDerivativeMatrix) {
    __int64 entries = 0;
    double* store = nullptr;
    if (zq_proc_detail::MultiplyCounts(this->m_lInputElements, this->m_lOutputElements, entries))
      store = zq::AllocateArray<double>(static_cast<std::size_t>(entries));
    if (store) {
      std::memset(store, 0, sizeof(double) * static_cast<std::size_t>(entries));
      this->m_pDerivativeMatrix = store;
      // A new matrix holds nothing a run produced: fill it by running, whatever the inputs.
      m_bRunPending = true;
    }
  }
  const bool haveMatrix = this->m_pDerivativeMatrix != nullptr;
  int status = haveMatrix ? CallFn(Kind(zq::kCallJacobian), true) : ZQ_ProcNoMemory;
  if (status >= 0 && !TProc::ReturnsDerivatives() && m_bNewValues) status = DifferenceDerivatives();
  if (!values) return status;
  // Each row has the length the equations announced: 1 + the sizing pass's solver inputs. A walk that
  // finds other solver variables in the table is a breach; its row is left as zeros of that length.
  const __int64 perRow = this->m_lInputElements;
  const __int64 rows = this->m_nOutputCount < this->m_lOutputElements ? this->m_nOutputCount : this->m_lOutputElements;
  const int announced = this->m_nSolverInputs > 0 ? this->m_nSolverInputs : 0;
  bool breach = m_bProtocolFault;
  for (__int64 o = 0; o < rows; ++o) {
    values[count++] = 1.0;
    const int start = count;
    const __int64 inputs = breach ? 0 : InputEntries();
    const bool rowInMatrix = haveMatrix && o < this->m_lOutputElements;
    int written = 0;
    WalkSolverInputs(inputs, [&](ZQ_VarParam&, int, __int64, __int64 entry) {
      if (++written > announced) return false;
      values[count++] = rowInMatrix && entry < perRow ? this->m_pDerivativeMatrix[o * perRow + entry] : 0.0;
      return true;
    });
    if (inputs > 0 && written != announced) {
      breach = true;
      Fault();
    }
    if (inputs == 0 || breach) {
      for (int k = start; k < start + announced; ++k) values[k] = 0.0;
      count = start + announced;
    }
  }
  return breach && status >= 0 ? ZQ_ProcBadArguments : status;
}

ZQ_PROC_TEMPLATE
template <class Visit>
void ZQ_PROC::WalkSolverInputs(__int64 inputs, Visit visit) {
  __int64 element = 0;
  __int64 entry = 0;
  int dim = 0;
  for (int i = 0; i < InputArgs() && element < inputs; ++i) {
    if (!ByReference(i)) {
      ++entry;
      continue;
    }
    const __int64 elements = ElementsOf(i, dim);
    for (__int64 e = 0; e < elements && element < inputs; ++e, ++entry) {
      ZQ_VarParam* v = this->m_ppVariables[element++];
      if (v && v->IsSolverVariable() && !visit(*v, i, e, entry)) return;
    }
  }
}

// The step sqrt(eps) * max(|x|, 1): near the square root of the rounding error, with a floor so that
// an input at or near zero still moves the routine's inputs.
ZQ_PROC_TEMPLATE
double ZQ_PROC::DifferenceStep(double x) {
  const double scale = std::fabs(x) > 1.0 ? std::fabs(x) : 1.0;
  return std::sqrt(std::numeric_limits<double>::epsilon()) * scale;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::ClearDerivativeMatrix() {
  __int64 entries = 0;
  if (this->m_pDerivativeMatrix &&
      zq_proc_detail::MultiplyCounts(this->m_lInputElements, this->m_lOutputElements, entries))
    std::memset(this->m_pDerivativeMatrix, 0, sizeof(double) * static_cast<std::size_t>(entries));
}

// One run per solver-variable input element, with that element's word in the buffer moved and every
// other word as in the unmoved state; the negated quotients go to the derivative matrix. Moving the
// word rather than the variable gives a variable bound at two positions one partial per position, and
// the runs are probes: nothing is written back, so no variable changes. The unmoved state is the
// buffer with the inputs packed from the variables; when that is not what the outputs were computed
// from (the routine changed its inputs), one run on it gives the outputs to difference against.
// Afterwards the buffer holds, word for word, what it held before, so the next call sees the state
// before the path. When a run fails, a step cannot be taken or a quotient is not finite, the matrix
// holds zeros and the derivatives stay stale, so that the next Jacobian tries again: a row is never
// a mix of old and new quotients.
ZQ_PROC_TEMPLATE
int ZQ_PROC::DifferenceDerivatives() {
  const __int64 inputs = InputEntries();
  // Other solver variables than announced: the rows report the breach, nothing is run.
  if (SolverInputsNow() != this->m_nSolverInputs) return 0;
  const int outputs = this->m_nOutputCount;
  const __int64 first = GetOffset(InputArgs());
  for (int k = 0; k < outputs; ++k)
    if (!WordInBuffer(first + k)) return ZQ_ProcBadArguments;
  if (outputs <= 0) {  // no row to fill
    m_bNewValues = false;
    return 0;
  }
  if (!m_pSavedOutputs) {
    m_pSavedOutputs = zq::AllocateArray<double>(static_cast<std::size_t>(outputs));
    if (!m_pSavedOutputs) {
      ClearDerivativeMatrix();
      return ZQ_ProcNoMemory;
    }
  }
  // The buffer as found, then the unmoved state that each run starts from (the output words lie in
  // the buffer, so it has at least one word).
  const auto words = static_cast<std::size_t>(m_nBufferWords);
  __int64* found = zq::AllocateArray<__int64>(2 * words);
  if (!found) {
    ClearDerivativeMatrix();
    return ZQ_ProcNoMemory;
  }
  __int64* unmoved = found + words;
  const std::size_t bytes = words * sizeof(__int64);
  std::memcpy(found, this->m_pBuffer, bytes);

  int status = 0;
  this->m_bChanged = false;
  PackInputVars();
  // The inputs before the run: the routine may change them.
  std::memcpy(unmoved, this->m_pBuffer, bytes);
  if (this->m_bChanged || m_bWroteBack) status = RunRoutine(zq::kCallResiduals, true, true);
  for (int k = 0; k < outputs; ++k) {
    m_pSavedOutputs[k] = zq_proc_detail::ReadReal(this->m_pBuffer + first + k);
    unmoved[first + k] = this->m_pBuffer[first + k];
  }

  const __int64 perRow = this->m_lInputElements;
  if (status >= 0)
    WalkSolverInputs(inputs, [&](ZQ_VarParam&, int position, __int64 element, __int64 column) {
      if (column >= perRow) return false;
      double* matrix = this->m_pDerivativeMatrix + column;
      // Only real inputs can be moved by a small step; others keep a zero derivative.
      if (TProc::Type(position) != 4) {
        for (int k = 0; k < outputs; ++k) matrix[k * perRow] = 0.0;
        return true;
      }
      const __int64 word = GetOffset(position) + element;
      if (!WordInBuffer(word)) {
        status = ZQ_ProcBadArguments;
        return false;
      }
      std::memcpy(this->m_pBuffer, unmoved, bytes);
      const double x = zq_proc_detail::ReadReal(this->m_pBuffer + word);
      const double h = DifferenceStep(x);
      // Forwards, or backwards where the forward step leaves the doubles.
      double moved = x + h;
      if (!std::isfinite(moved)) moved = x - h;
      const double step = moved - x;
      if (!std::isfinite(moved) || !std::isfinite(step) || step == 0.0) {
        status = ZQ_ProcBadDerivatives;
        return false;
      }
      zq_proc_detail::WriteReal(this->m_pBuffer + word, moved);
      // Where the input packing leaves the cursor, for the output preset.
      this->m_ppCursor = this->m_ppVariables + inputs;
      const int run = RunRoutine(zq::kCallResiduals, true, true);
      if (run < 0) {
        status = run;
        return false;
      }
      for (int k = 0; k < outputs; ++k) {
        const double quotient = (zq_proc_detail::ReadReal(this->m_pBuffer + first + k) - m_pSavedOutputs[k]) / step;
        if (!std::isfinite(quotient)) {
          status = ZQ_ProcBadDerivatives;
          return false;
        }
        matrix[k * perRow] = 0.0 - quotient;
      }
      return true;
    });
  std::memcpy(this->m_pBuffer, found, bytes);
  zq::FreeArray(found);
  if (status < 0) {
    ClearDerivativeMatrix();
    m_bNewValues = true;
    return status;
  }
  m_bNewValues = false;
  return 0;
}

// Equations ------------------------------------------------------------------------------------

ZQ_PROC_TEMPLATE
template <class TCaller>
int ZQ_PROC::Contribute(TCaller* caller, int group, int& equations) {
  if (!caller) return 0;
  caller->SetGroupLimits(group);
  const auto outputs = static_cast<std::uint64_t>(this->m_lOutputElements);
  equations = static_cast<int>(static_cast<std::uint32_t>(equations) + static_cast<std::uint32_t>(outputs));
  const auto perOutput = static_cast<std::uint64_t>(static_cast<__int64>(this->m_nSolverInputs) + 1);
  return static_cast<int>(static_cast<std::uint32_t>(outputs * perOutput));
}

ZQ_PROC_TEMPLATE
int ZQ_PROC::NZAndEqnContribution(ZQ_StructureTypeEx* structure, int group, int& equations) {
  return Contribute(structure, group, equations);
}

ZQ_PROC_TEMPLATE
int ZQ_PROC::NZAndEqnContribution(ZQ_ModelTypeEx* model, int group, int& equations) {
  return Contribute(model, group, equations);
}

// One procedure equation per output element, named "[output]" or "[output_element]", with its output
// element and every solver-variable input element as terms; then the procedure call itself. An equation
// that cannot be made ends the call there, without the procedure call, and the procedure answers
// failure until a later call completes. A call whose arguments broke the protocol, or whose table now
// holds other solver variables than the sizing pass announced, makes no equation at all: its terms
// would not fit the pattern the host sized.
ZQ_PROC_TEMPLATE
template <class TCaller>
void ZQ_PROC::MakeEquations(int group, int a, __int64*& first, __int64*& second, int& equations, TCaller* caller,
                            const char* text, int b) {
  m_bEquationsIncomplete = true;
  m_bEquationsOutOfMemory = false;
  if (!caller || m_bSizing || m_bProtocolFault) return;
  if (this->m_lOutputElements > 0 && !this->m_ppVariables) return;
  if (SolverInputsNow() != this->m_nSolverInputs) {
    Fault();
    return;
  }
  const __int64 inputs = InputEntries();
  ZQ_ModelExtensions* extensions = caller;
  const __int64 outputsEnd = static_cast<__int64>(this->m_nInputVariables) + this->m_lOutputElements;
  __int64 outputCursor = this->m_nInputVariables;
  int dim = m_nFirstOutputDim;
  int number = 1;
  char name[1024] = {};
  name[0] = '[';
  for (int arg = InputArgs(); arg < TotalArgs(); ++arg) {
    const int written = std::snprintf(name + 1, sizeof name - 1, "%d", arg - InputArgs() + 1);
    const std::size_t suffix = 1 + static_cast<std::size_t>(written > 0 ? written : 0);
    const int dimensions = TProc::Dimensions(arg);
    const __int64 elements = ElementsOf(arg, dim);
    for (__int64 e = 1; e <= elements; ++e) {
      // Never more equations than output elements were bound.
      if (outputCursor >= outputsEnd || outputCursor >= TableEntries()) return;
      if (dimensions != 0)
        std::snprintf(name + suffix, sizeof name - suffix, "_%lld]", static_cast<long long>(e));
      else
        std::snprintf(name + suffix, sizeof name - suffix, "]");
      auto* equation = new ZQ_ProcedureEquation(this, number, a, caller, text, equations, b, name);
      if (!equation) {
        m_bEquationsOutOfMemory = true;
        return;
      }
      ++number;
      caller->AddEquation(equation, equations, group);
      extensions->AddProcExpression(this, number - 1, equations - 1, text);
      if (ZQ_VarParam* output = this->m_ppVariables[outputCursor++])
        extensions->AddTerm(*output, first, second, equations - 1);
      for (__int64 i = 0; i < inputs; ++i) {
        ZQ_VarParam* input = this->m_ppVariables[i];
        if (input && input->IsSolverVariable()) extensions->AddTerm(*input, first, second, equations - 1);
      }
    }
  }
  caller->AddProcCall(this->m_lOutputElements != 0 ? this : nullptr, group);
  m_bEquationsIncomplete = false;
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                         ZQ_StructureTypeEx* structure, const char* text, int b) {
  MakeEquations(group, a, first, second, equations, structure, text, b);
}

ZQ_PROC_TEMPLATE
void ZQ_PROC::CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                         ZQ_ModelTypeEx* model, const char* text, int b) {
  MakeEquations(group, a, first, second, equations, model, text, b);
}

#undef ZQ_PROC
#undef ZQ_PROC_TEMPLATE
