// The bookkeeping block of every model, port and structure type: each class level's block starts
// at zero with the owner given, whatever the memory held before, so that copying a fresh object
// copies defined values.
#include <cstring>
#include <new>
#include <string>

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "domains/domain.h"
#include "generic/models.h"
#include "generic/ports.h"
#include "generic/signals.h"
#include "generic_support.h"

namespace {

// Every level's block, from T down to the lowest library level.
template <class Level, class T>
void ExpectBlocks(const T& object, std::int64_t group, std::int64_t count, ZQ_Container* owner,
                  const std::string& what) {
  const Level& level = object;
  EXPECT_EQ(level.Level::FirstGroup, group) << what;
  EXPECT_EQ(level.Level::LocalEquationCount, count) << what;
  EXPECT_EQ(level.Level::LocalNonZeroCount, count) << what;
  EXPECT_EQ(level.Level::Owner, owner) << what;
  using Base = typename Level::FrameBase;
  if constexpr (requires { typename Base::FrameBase; }) ExpectBlocks<Base>(object, group, count, owner, what);
}

template <class Level, class T>
void Scribble(T& object) {
  Level& level = object;
  level.Level::FirstGroup = 41;
  level.Level::LocalEquationCount = 42;
  level.Level::LocalNonZeroCount = 42;
  level.Level::Owner = reinterpret_cast<ZQ_Container*>(&object);
  using Base = typename Level::FrameBase;
  if constexpr (requires { typename Base::FrameBase; }) Scribble<Base>(object);
}

// Builds T over memory full of garbage, with and without the construct flag, checks the blocks,
// then copies the fresh object over one whose blocks hold other values.
template <class T>
void CheckFresh(const char* name) {
  ZQ_GENERICMODEL owner(false, nullptr);
  for (bool construct : {false, true}) {
    const std::string what = std::string(name) + (construct ? " constructed" : " not constructed");
    void* memory = ::operator new(sizeof(T), std::align_val_t{alignof(T)});
    std::memset(memory, 0xA5, sizeof(T));
    T* fresh = ::new (memory) T(construct, &owner);
    ExpectBlocks<T>(*fresh, 0, 0, &owner, what);

    T* used = new T(construct, nullptr);
    ASSERT_NE(used, nullptr) << what;
    Scribble<T>(*used);
    ExpectBlocks<T>(*used, 41, 42, reinterpret_cast<ZQ_Container*>(used), what + ", scribbled");
    *used = *fresh;
    ExpectBlocks<T>(*used, 0, 0, &owner, what + ", copied from a fresh one");
    delete used;

    fresh->~T();
    ::operator delete(memory, std::align_val_t{alignof(T)});
  }
}

class Bookkeeping : public HostTest {};

TEST_F(Bookkeeping, StartsAtZeroWithTheOwnerInEveryType) {
  struct Kind {
    const char* name;
    void (*check)(const char*);
  } kinds[] = {
      {"GENERICMODEL", CheckFresh<ZQ_GENERICMODEL>},
      {"GENERICSTREAM", CheckFresh<ZQ_GENERICSTREAM>},
      {"GENERICSTRUCTURE", CheckFresh<ZQ_GENERICSTRUCTURE>},
      {"CONTROLPORT", CheckFresh<ZQ_CONTROLPORT>},
      {"CONNECTIONPORT", CheckFresh<ZQ_CONNECTIONPORT>},
      {"GENERICPORT", CheckFresh<ZQ_GENERICPORT>},
      {"GENERICCONTROLSIGNAL", CheckFresh<ZQ_GENERICCONTROLSIGNAL>},
      {"CONTROLSIGNAL", CheckFresh<ZQ_CONTROLSIGNAL>},
      {"GENERICCONNECTION", CheckFresh<ZQ_GENERICCONNECTION>},
      {"CONNECTION", CheckFresh<ZQ_CONNECTION>},
      {"SECTIONDATAMODEL", CheckFresh<ZQ_SECTIONDATAMODEL>},
      {"DOMAIN", CheckFresh<ZQ_DOMAIN>},
      {"LENGTHDOMAIN", CheckFresh<ZQ_LENGTHDOMAIN>},
      {"ANGLEDOMAIN", CheckFresh<ZQ_ANGLEDOMAIN>},
      {"DISTRIBUTION1D", CheckFresh<ZQ_DISTRIBUTION1D>},
      {"DISTRIBUTION2D", CheckFresh<ZQ_DISTRIBUTION2D>},
  };
  for (const Kind& kind : kinds) kind.check(kind.name);
}

}  // namespace
