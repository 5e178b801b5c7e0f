// The frame that every model, port and structure type of the library stands on.
//
// A type states what differs and nothing else:
//
//   class ZQ_API ZQ_MYMODEL : public ZQ_ModelTypeEx2 {
//     ZQ_MODEL_FRAME(ZQ_MYMODEL, ZQ_ModelTypeEx2)
//    public:
//     ZQ_STRINGPARAMETER USERNOTES{true};          // members, constructed in declaration order
//     void RegisterMembers(ZQ_Container* registrar);  // optional hooks, see below
//     ZQ_BOOKKEEPING                                 // always last: the class's bookkeeping block
//   };
//
// and in its source file ZQ_MODEL_FRAME_ON_HOST(ZQ_MYMODEL, "Model MYMODEL") or
// ZQ_MODEL_FRAME_ON_LIBRARY(...) for a type derived from another library type, plus
// ZQ_CREATION_FUNCTIONS(ZQ_MYMODEL, MYMODEL) for a type the host creates directly.
//
// Optional hooks, public or private, each used only when the type declares it itself (never
// inherited from a base level, which runs its own); a hook of the wrong signature does not compile:
//   void RegisterMembers(ZQ_Container* registrar);           own registrations, in order
//   void AssignMembers(const T& other, bool move);           member-wise assignment, in order
//   void IndexSetStatements(int a, int b, int pass);         the index-set statements
//   void ParameterStatements(int a, int b);                  the parameter statements
//     (either statement hook may return bool instead: false when its program could not finish,
//     for want of memory or a key beyond int; the run stops there with a negative status)
//   void BindArrays();                                       SetDim of each own array
//   void DeclareEquations(int& n);                           the structure pass of own equations
//   void EmitEquations(int& n, __int64*& first, __int64*& second);  the expression pass
//     (either pass may return bool instead: false when it could not finish, for want of memory
//     for a term or a key beyond int; the frame then reports a negative count and none of the
//     success bookkeeping)
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/assign.h"
#include "host/davavi.h"

#define ZQ_MODEL_FRAME(T, Base)                                                             \
  ZQ_HOST_ALLOCATED                                                                         \
  friend struct zq::frame::Access;                                                          \
                                                                                            \
 public:                                                                                    \
  using FrameBase = Base;                                                                   \
  explicit T(bool construct = true, ZQ_Container* owner = nullptr);                         \
  T(const T&) = delete;                                                                     \
  T& operator=(const T& other);                                                             \
  T& operator=(T&& other);                                                                  \
  ~T() override;                                                                            \
  T& operator*() { return *this; }                                                          \
  static const char* ZQ_ContainerId();                                                      \
  void Construct();                                                                         \
  long ExecuteAssignments0(int a, int b, long status);                                      \
  void SetDims() override;                                                                  \
  const char* ZQ_DefaultDESCRIPTION() const override;                                       \
  bool ContainerDerivesFrom(const char* id) override;                                       \
  int JacPattern(__int64*& first, __int64*& second, ZQ_EquationType** equations) override;  \
  int Jacobian(double* values, int i, int j) override;                                      \
  int Residuals(double* values, int i, int j) override;                                     \
  long ExecuteAssignments(int a, int b) override;                                           \
  int SetUpEquations() override;                                                            \
                                                                                            \
 private:

// The bookkeeping block; it must close the class so that it lies behind the own members.
#define ZQ_BOOKKEEPING ZQ_BOOKKEEPING_BLOCK_()

// The same block for a type whose assignment program can stop short (its statement hooks return
// bool): the frame keeps whether the last run finished in the padding behind FirstGroup, so the
// block's layout stays as it is, and fails both equation passes until a run finishes. A type that
// uses it checks with ZQ_ASSERT_BOOKKEEPING_LAYOUT that the padding is there.
#define ZQ_BOOKKEEPING_WITH_PROGRAM_STATE \
  ZQ_BOOKKEEPING_BLOCK_(private: bool ZQ_ProgramUnfinished = false;)

#define ZQ_BOOKKEEPING_BLOCK_(STATE)    \
 public:                                \
  std::int32_t FirstGroup = 0;          \
  STATE                                 \
 public:                                \
  std::int64_t LocalEquationCount = 0;  \
  std::int64_t LocalNonZeroCount = 0;   \
  ZQ_Container* Owner = nullptr;

// The block lies right behind the last declared member, and the program state (when the type keeps
// one) takes no byte of its own: LocalEquationCount follows FirstGroup at 8 bytes, as without it.
#define ZQ_ASSERT_BOOKKEEPING_LAYOUT(T, LAST)                                                      \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")           \
  static_assert(offsetof(T, FirstGroup) == offsetof(T, LAST) + sizeof(T::LAST),                     \
                "a byte lies between " #LAST " and the bookkeeping block");                         \
  static_assert(offsetof(T, LocalEquationCount) == offsetof(T, FirstGroup) + 8,                     \
                "the program state moved the bookkeeping block");                                   \
  _Pragma("GCC diagnostic pop")

namespace zq::frame {

template <class M, class... Signatures>
inline constexpr bool kOneOf = (std::is_same_v<M, Signatures> || ...);

// The declaring class of a member function pointer type.
template <class M>
struct MemberOf {
  using type = void;
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const> {
  using type = C;
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) noexcept> {
  using type = C;
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const noexcept> {
  using type = C;
};

// The frame reaches the hooks through this friend of every frame class, so a hook may be private.
// A hook counts only where T declares it itself; a hook that T declares with another signature
// is an error rather than a silently skipped pass.
struct Access {
#define ZQ_FRAME_OWN_HOOK(name, ...)                                                         \
  template <class T>                                                                         \
  static constexpr bool Has_##name() {                                                       \
    if constexpr (requires { &T::name; }) {                                                  \
      using M = decltype(&T::name);                                                          \
      constexpr bool own = std::is_same_v<typename MemberOf<M>::type, T>;                    \
      static_assert(!own || kOneOf<M, __VA_ARGS__>,                                          \
                    "frame hook " #name " declared with the wrong signature");               \
      return own;                                                                            \
    } else {                                                                                 \
      return false;                                                                          \
    }                                                                                        \
  }

  ZQ_FRAME_OWN_HOOK(RegisterMembers, void (T::*)(ZQ_Container*))
  ZQ_FRAME_OWN_HOOK(AssignMembers, void (T::*)(const T&, bool))
  ZQ_FRAME_OWN_HOOK(IndexSetStatements, void (T::*)(int, int, int), bool (T::*)(int, int, int))
  ZQ_FRAME_OWN_HOOK(ParameterStatements, void (T::*)(int, int), bool (T::*)(int, int))
  ZQ_FRAME_OWN_HOOK(BindArrays, void (T::*)())
  ZQ_FRAME_OWN_HOOK(DeclareEquations, void (T::*)(int&), bool (T::*)(int&))
  ZQ_FRAME_OWN_HOOK(EmitEquations, void (T::*)(int&, __int64*&, __int64*&),
                    bool (T::*)(int&, __int64*&, __int64*&))
#undef ZQ_FRAME_OWN_HOOK

  // Whether T itself keeps the state of its assignment program (a base level keeps its own).
  template <class T>
  static constexpr bool KeepsProgramState() {
    if constexpr (requires { &T::ZQ_ProgramUnfinished; }) {
      return std::is_same_v<decltype(&T::ZQ_ProgramUnfinished), bool T::*>;
    } else {
      return false;
    }
  }
  template <class T>
  static void SetProgramUnfinished(T& self, bool unfinished) {
    if constexpr (KeepsProgramState<T>()) self.ZQ_ProgramUnfinished = unfinished;
  }
  template <class T>
  static bool ProgramUnfinished(const T& self) {
    if constexpr (KeepsProgramState<T>()) return self.ZQ_ProgramUnfinished;
    else return false;
  }

  template <class T>
  static void RegisterMembers(T& self, ZQ_Container* registrar) {
    self.RegisterMembers(registrar);
  }
  template <class T>
  static void AssignMembers(T& self, const T& other, bool move) {
    self.AssignMembers(other, move);
  }
  // True when the statements ran to their end (always, for a hook without a result).
  template <class T>
  static bool IndexSetStatements(T& self, int a, int b, int pass) {
    if constexpr (std::is_void_v<decltype(self.IndexSetStatements(a, b, pass))>) {
      self.IndexSetStatements(a, b, pass);
      return true;
    } else {
      return self.IndexSetStatements(a, b, pass);
    }
  }
  template <class T>
  static bool ParameterStatements(T& self, int a, int b) {
    if constexpr (std::is_void_v<decltype(self.ParameterStatements(a, b))>) {
      self.ParameterStatements(a, b);
      return true;
    } else {
      return self.ParameterStatements(a, b);
    }
  }
  template <class T>
  static void BindArrays(T& self) {
    self.BindArrays();
  }
  template <class T>
  static bool DeclareEquations(T& self, int& n) {
    if constexpr (std::is_void_v<decltype(self.DeclareEquations(n))>) {
      self.DeclareEquations(n);
      return true;
    } else {
      return self.DeclareEquations(n);
    }
  }
  template <class T>
  static bool EmitEquations(T& self, int& n, __int64*& first, __int64*& second) {
    if constexpr (std::is_void_v<decltype(self.EmitEquations(n, first, second))>) {
      self.EmitEquations(n, first, second);
      return true;
    } else {
      return self.EmitEquations(n, first, second);
    }
  }
};

template <class T>
constexpr bool Has_RegisterMembers() { return Access::Has_RegisterMembers<T>(); }
template <class T>
constexpr bool Has_AssignMembers() { return Access::Has_AssignMembers<T>(); }
template <class T>
constexpr bool Has_IndexSetStatements() { return Access::Has_IndexSetStatements<T>(); }
template <class T>
constexpr bool Has_ParameterStatements() { return Access::Has_ParameterStatements<T>(); }
template <class T>
constexpr bool Has_BindArrays() { return Access::Has_BindArrays<T>(); }
template <class T>
constexpr bool Has_DeclareEquations() { return Access::Has_DeclareEquations<T>(); }
template <class T>
constexpr bool Has_EmitEquations() { return Access::Has_EmitEquations<T>(); }

// The registrar of a level's registrations: its Owner when set, else the object itself.
template <class T>
ZQ_Container* Registrar(T& self) {
  return self.Owner ? self.Owner : static_cast<ZQ_Container*>(&self);
}

// Registers a port member and tells it what the frame tells ports of directions 4 and 8.
inline ZQ_Type* RegisterPort(ZQ_Container* registrar, ZQ_Type& port, const char* name, int direction) {
  ZQ_Type* property = port.AddProperty(registrar, name, nullptr, direction, false);
  if (direction == 4 || direction == 8) property->UnsetIsToBeExported();
  return property;
}

template <class T, bool LibraryBase>
void Construct(T& self) {
  if constexpr (LibraryBase) self.T::FrameBase::Construct();
  if constexpr (Has_RegisterMembers<T>()) Access::RegisterMembers(self, Registrar(self));
}

// What a pass or the assignments return when the host ran out of memory for its own records
// (its services throw std::bad_alloc then): no exception leaves a call the host makes.
inline constexpr int kNoMemory = -1;

template <class T>
long ExecuteAssignments0(T& self, int a, int b) {
  // Unfinished until the program runs to its end: a run cut short leaves index sets that the
  // equation passes must not trust.
  Access::SetProgramUnfinished(self, true);
  try {
    // One less per level towards the base; wraps instead of overflowing at the lowest a.
    const int below = static_cast<int>(static_cast<unsigned>(a) - 1u);
    long status = self.T::FrameBase::ExecuteAssignments(below, b);
    // A program that could not finish is no success: the base's failure, else one of its own.
    const long unfinished = status < 0 ? status : -1;
    for (int pass = 0;;) {
      if constexpr (Has_IndexSetStatements<T>()) {
        if (!Access::IndexSetStatements(self, a, b, pass)) return unfinished;
      }
      if (pass++ != 0) break;
      if constexpr (Has_ParameterStatements<T>()) {
        if (!Access::ParameterStatements(self, a, b)) return unfinished;
      }
    }
    Access::SetProgramUnfinished(self, false);
    return status;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

template <class T>
void SetDims(T& self) {
  // Nothing to report through: arrays left unbound make the passes that need them fail.
  try {
    if constexpr (Has_BindArrays<T>()) Access::BindArrays(self);
    self.T::FrameBase::SetDims();
  } catch (const std::bad_alloc&) {
  }
}

// What an equation pass returns when it could not finish.
inline constexpr int kPassFailed = -1;

template <class T>
int SetUpEquationsOwn(T& self) {
  int n = self.T::FrameBase::SetUpEquations();
  if (n < 0) return n;
  self.FirstGroup = ZQ_ModelType::m_stLastGroup;
  self.LocalEquationCount = 0;
  const int start = n;
  // A pass that could not finish is no success: no count, no SetLocalEqnCount.
  if (Access::ProgramUnfinished(self)) return kPassFailed;
  if constexpr (Has_DeclareEquations<T>()) {
    if (!Access::DeclareEquations(self, n)) return kPassFailed;
  }
  self.LocalEquationCount = static_cast<std::int64_t>(n) - start;
  return self.SetLocalEqnCount(n);
}

template <class T>
int JacPatternOwn(T& self, __int64*& first, __int64*& second, ZQ_EquationType** equations) {
  static_cast<ZQ_ModelExtensions&>(self).ResetExpressions();
  int n = self.T::FrameBase::JacPattern(first, second, equations);
  __int64* const start = first;
  // A failed base pass is handed back as it is; emitting behind it would report it as success.
  if (n >= 0 && Access::ProgramUnfinished(self)) {
    self.LocalNonZeroCount = 0;
    return kPassFailed;
  }
  if constexpr (Has_EmitEquations<T>()) {
    if (n >= 0 && !Access::EmitEquations(self, n, first, second)) {
      self.LocalNonZeroCount = 0;
      return kPassFailed;
    }
  }
  self.LocalNonZeroCount = static_cast<std::int64_t>(first - start);
  return n;
}

template <class T>
int SetUpEquations(T& self) {
  try {
    return SetUpEquationsOwn(self);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

template <class T>
int JacPattern(T& self, __int64*& first, __int64*& second, ZQ_EquationType** equations) {
  try {
    return JacPatternOwn(self, first, second, equations);
  } catch (const std::bad_alloc&) {
    self.LocalNonZeroCount = 0;
    return kNoMemory;
  }
}

template <class T, bool LibraryBase>
bool ContainerDerivesFrom(T& self, const char* id) {
  if (id && SUValue::CompareCI(id, T::ZQ_ContainerId()) == 0) return true;
  if constexpr (LibraryBase) return self.T::FrameBase::ContainerDerivesFrom(id);
  return false;
}

// Member-wise assignment in declaration order, for a type's AssignMembers hook: each member by
// its assignment of the same kind where its type has one (a move falls back to the copy where the
// type has none), e.g. zq::frame::AssignEach<&T::USERNOTES, &T::INPUTSIGNAL>(*this, other, move).
template <auto... Members, class T>
void AssignEach(T& self, const T& other, bool move) {
  auto one = [move](auto& to, const auto& from) {
    using M = std::remove_cvref_t<decltype(to)>;
    if (move) to = std::move(const_cast<M&>(from));
    else to = from;
  };
  (one(self.*Members, other.*Members), ...);
}

template <class T>
void CopyBookkeeping(T& self, const T& other) {
  Access::SetProgramUnfinished(self, Access::ProgramUnfinished(other));
  self.FirstGroup = other.FirstGroup;
  self.LocalEquationCount = other.LocalEquationCount;
  self.LocalNonZeroCount = other.LocalNonZeroCount;
  self.Owner = other.Owner;
}

// No test for assignment to itself: then every member is assigned to itself, which each member's
// own assignment (the host's, the library's arrays, holders and parameters) leaves unchanged.
template <class T, bool LibraryBase>
T& Assign(T& self, const T& other, bool move) {
  using B = typename T::FrameBase;
  if constexpr (LibraryBase) {
    if (move) static_cast<B&>(self) = std::move(const_cast<B&>(static_cast<const B&>(other)));
    else static_cast<B&>(self) = static_cast<const B&>(other);
  } else {
    static_cast<B&>(self) = static_cast<const B&>(other);
  }
  if constexpr (Has_AssignMembers<T>()) Access::AssignMembers(self, other, move);
  CopyBookkeeping(self, other);
  return self;
}

// Creation: host memory, construction with the construct flag and no owner, one reference.
// No memory: nothing is constructed and null comes back. A throwing constructor returns the
// memory through the class's release operator before the exception passes on.
template <class T>
T* Create() {
  T* object = new T(true, nullptr);
  if (!object) return nullptr;
  object->AddRef();
  return object;
}

// The exported data of a creatable type: the compatibility word and the 224-byte block that
// lies directly behind its 16-byte slot.
struct alignas(16) TypeData {
  std::int32_t compatibility;
  std::uint8_t reserved[12];
  std::uint8_t jacData[224];
};

}  // namespace zq::frame

#define ZQ_MODEL_FRAME_DEFINE_(T, ID, LIB, INIT_BASE)                                               \
  T::T(bool construct, ZQ_Container* owner) : INIT_BASE {                                            \
    Owner = owner;                                                                                   \
    if (construct) Construct();                                                                      \
  }                                                                                                  \
  T::~T() = default;                                                                                 \
  T& T::operator=(const T& other) { return zq::frame::Assign<T, LIB>(*this, other, false); }         \
  T& T::operator=(T&& other) { return zq::frame::Assign<T, LIB>(*this, other, true); }               \
  const char* T::ZQ_ContainerId() { return ID "\tV11"; }                                             \
  void T::Construct() { zq::frame::Construct<T, LIB>(*this); }                                       \
  long T::ExecuteAssignments(int a, int b) { return ExecuteAssignments0(a, b, 0); }                  \
  long T::ExecuteAssignments0(int a, int b, long) { return zq::frame::ExecuteAssignments0(*this, a, b); } \
  void T::SetDims() { zq::frame::SetDims(*this); }                                                   \
  const char* T::ZQ_DefaultDESCRIPTION() const { return ZQ_ContainerId(); }                          \
  bool T::ContainerDerivesFrom(const char* id) { return zq::frame::ContainerDerivesFrom<T, LIB>(*this, id); } \
  int T::SetUpEquations() { return zq::frame::SetUpEquations(*this); }                               \
  int T::JacPattern(__int64*& first, __int64*& second, ZQ_EquationType** equations) {                \
    return zq::frame::JacPattern(*this, first, second, equations);                                   \
  }                                                                                                  \
  int T::Jacobian(double*, int, int) { return 0; }                                                   \
  int T::Residuals(double*, int, int) { return 0; }

// A type on a host base.
#define ZQ_MODEL_FRAME_ON_HOST(T, ID) ZQ_MODEL_FRAME_DEFINE_(T, ID, false, FrameBase())
// A type derived from another library type: the base level is built with the construct flag
// cleared and the same owner, so that only the outermost level registers, once.
#define ZQ_MODEL_FRAME_ON_LIBRARY(T, ID) ZQ_MODEL_FRAME_DEFINE_(T, ID, true, FrameBase(false, owner))

// The creation function, the property-information function and the exported data of a type
// the host creates directly, under plain C names formed from NAME.
#define ZQ_CREATION_FUNCTIONS(T, NAME)                                                         \
  namespace {                                                                                  \
  std::uint64_t NAME##_propertyInfo = 0;                                                       \
  }                                                                                            \
  ZQ_EXPORT_C ZQ_ModelType* NAME##Factory() { return zq::frame::Create<T>(); }                 \
  ZQ_EXPORT_C void* NAME##PropertyInfo() { return &NAME##_propertyInfo; }                      \
  extern "C" ZQ_API const zq::frame::TypeData _Compatibility##NAME;                            \
  const zq::frame::TypeData _Compatibility##NAME = {6, {}, {}};                                \
  asm(".globl _JacData" #NAME "\n\t.type _JacData" #NAME ", @object\n\t.size _JacData" #NAME  \
      ", 224\n\t.set _JacData" #NAME ", _Compatibility" #NAME " + 16\n");
