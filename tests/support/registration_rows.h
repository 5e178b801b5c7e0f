// A type's registrations as a test states them, one row each, and the check of the host's
// registration log against such a table.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "host/standin/standin.h"

struct RegistrationRow {
  const char* name;
  davavi_test::Form form;
  const char* description;  // null: registered without one
  const char* units;        // null: the form without units
  int direction;
};

// The log holds exactly these registrations, in this order, each by this registrar and with
// false as its last argument; when properties are given, row k registers properties[k].
inline void ExpectRegistrations(std::span<const RegistrationRow> rows, const ZQ_Container* registrar,
                                std::span<const void* const> properties = {}) {
  const auto& regs = davavi_test::Registrations();
  ASSERT_EQ(regs.size(), rows.size());
  ASSERT_TRUE(properties.empty() || properties.size() == rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const RegistrationRow& r = rows[k];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(regs[k].registrar, registrar);
    EXPECT_EQ(regs[k].name, r.name);
    if (!properties.empty()) {
      EXPECT_EQ(regs[k].property, properties[k]);
    }
    EXPECT_EQ(regs[k].form, r.form);
    EXPECT_EQ(regs[k].hasDescription, r.description != nullptr);
    if (r.description) {
      EXPECT_EQ(regs[k].description, r.description);
    }
    EXPECT_EQ(regs[k].hasUnits, r.units != nullptr);
    if (r.units) {
      EXPECT_EQ(regs[k].units, r.units);
    }
    EXPECT_EQ(regs[k].direction, r.direction);
    EXPECT_FALSE(regs[k].flag);
  }
}
