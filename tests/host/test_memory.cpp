// The stand-in host's allocator and object names: each block is the system's and counted as the
// system holds it, blocks stay apart under concurrent use, the counts return to where they were,
// and a name of any length reads back as it was set.
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/host_fixture.h"

namespace {

struct SizeCase {
  const char* name;
  std::size_t size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class BlockCounts : public HostTest, public ::testing::WithParamInterface<SizeCase> {};

// Whatever the size, a block comes back counted as it went out.
TEST_P(BlockCounts, ReturnToWhereTheyWere) {
  const std::size_t size = GetParam().size;
  const long blocks = davavi_test::LiveBlocks();
  const std::size_t bytes = davavi_test::LiveBytes();
  void* p = MyAllocate(size - 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  EXPECT_EQ(davavi_test::LiveBlocks(), blocks + 1);
  EXPECT_GE(davavi_test::LiveBytes(), bytes + size - 1);
  // Every block is the system's and counted as the system holds it.
  EXPECT_EQ(davavi_test::LiveBytes(), bytes + malloc_usable_size(p));
  std::memset(p, 0x5a, size - 1);
  MyFree(p);
  EXPECT_EQ(davavi_test::LiveBlocks(), blocks);
  EXPECT_EQ(davavi_test::LiveBytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockCounts,
                         ::testing::Values(SizeCase{"s16", 16}, SizeCase{"s48", 48}, SizeCase{"s192", 192},
                                           SizeCase{"s256", 256}, SizeCase{"s272", 272}, SizeCase{"s4000", 4000}),
                         [](const auto& info) { return std::string(info.param.name); });

class Allocator : public HostTest {};

// Threads taking and returning blocks of several sizes at once never share a block: each finds
// its own pattern intact when it returns the block.
TEST_F(Allocator, ConcurrentUseKeepsBlocksApart) {
  const long blocks = davavi_test::LiveBlocks();
  const std::size_t bytes = davavi_test::LiveBytes();
  constexpr int kThreads = 6;
  std::vector<long> damaged(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &damaged] {
      std::vector<std::pair<unsigned char*, std::size_t>> held;
      for (int i = 0; i < 20000; ++i) {
        const std::size_t size = 16 + static_cast<std::size_t>((i * 7 + t) % 20) * 16;
        auto* p = static_cast<unsigned char*>(MyAllocate(size));
        if (!p) continue;
        std::memset(p, t + 1, size);
        held.emplace_back(p, size);
        if (i % 3 == 2) {
          for (int k = 0; k < 2; ++k) {
            auto [q, n] = held.back();
            held.pop_back();
            for (std::size_t j = 0; j < n; ++j)
              if (q[j] != t + 1) ++damaged[static_cast<std::size_t>(t)];
            MyFree(q);
          }
        }
      }
      for (auto [q, n] : held) {
        for (std::size_t j = 0; j < n; ++j)
          if (q[j] != t + 1) ++damaged[static_cast<std::size_t>(t)];
        MyFree(q);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(damaged[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(davavi_test::LiveBlocks(), blocks);
  EXPECT_EQ(davavi_test::LiveBytes(), bytes);
}

struct NameCase {
  const char* name;
  std::size_t length;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class Names : public HostTest, public ::testing::WithParamInterface<NameCase> {};

std::string Text(std::size_t n, char first) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(first + static_cast<char>(i % 26));
  return s;
}

// A name reads back exactly, when set afresh, replaced by one of another length, or set from
// itself.
TEST_P(Names, ReadBackAsSet) {
  const std::size_t n = GetParam().length;
  ZQ_REALVARIABLE v;
  const std::string name = Text(n, 'a');
  davavi_test::SetName(v, name.c_str());
  EXPECT_EQ(std::string(v.Name()), name);
  davavi_test::SetName(v, v.Name());
  EXPECT_EQ(std::string(v.Name()), name);
  for (std::size_t other : {std::size_t{0}, std::size_t{7}, std::size_t{15}, std::size_t{16}, std::size_t{90}}) {
    const std::string next = Text(other, 'A');
    davavi_test::SetName(v, next.c_str());
    EXPECT_EQ(std::string(v.Name()), next) << other;
  }
  davavi_test::SetName(v, name.c_str());
  EXPECT_EQ(std::string(v.Name()), name);
  davavi_test::SetName(v, nullptr);
  EXPECT_STREQ(v.Name(), "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, Names,
                         ::testing::Values(NameCase{"empty", 0}, NameCase{"one", 1}, NameCase{"fifteen", 15},
                                           NameCase{"sixteen", 16}, NameCase{"long", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// An element named after its array stands in place of the array in the dotted name, whatever
// the lengths of the names involved.
TEST_F(Names, PathNamesAcrossLengths) {
  ZQ_REALVARIABLE owner, array, element;
  davavi_test::SetName(owner, "AVERYLONGOWNERNAME");
  davavi_test::SetName(array, "ARRAYNAMEOFSIXTEEN");
  davavi_test::SetParent(array, &owner);
  davavi_test::SetName(element, "ARRAYNAMEOFSIXTEEN(12)");
  davavi_test::SetParent(element, &array);
  EXPECT_EQ(davavi_test::PathName(element), "AVERYLONGOWNERNAME.ARRAYNAMEOFSIXTEEN(12)");
  EXPECT_EQ(davavi_test::PathName(element, &owner), "ARRAYNAMEOFSIXTEEN(12)");
  davavi_test::SetName(array, "X");
  davavi_test::SetName(element, "X(3)");
  EXPECT_EQ(davavi_test::PathName(element), "AVERYLONGOWNERNAME.X(3)");
}

}  // namespace
