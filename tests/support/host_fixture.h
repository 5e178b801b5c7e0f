// Shared test fixture: a clean stand-in host for every test, and a check that the test returned
// every block it took from the host allocator.
#pragma once

#include <gtest/gtest.h>

#include "host/standin/standin.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    davavi_test::Reset();
    davavi_test::FailAllocationAt(0);
    davavi_test::FailAllAllocations(false);
    ZQ_ModelType::m_stLastGroup = 0;
    m_liveAtStart = davavi_test::LiveBlocks();
  }
  void TearDown() override {
    davavi_test::FailAllocationAt(0);
    davavi_test::FailAllAllocations(false);
    if (m_checkLeaks) {
      EXPECT_EQ(davavi_test::LiveBlocks(), m_liveAtStart) << "host blocks leaked";
    }
    davavi_test::Reset();
  }
  // For tests that keep host-owned objects alive on purpose.
  void SkipLeakCheck() { m_checkLeaks = false; }

 private:
  long m_liveAtStart = 0;
  bool m_checkLeaks = true;
};
