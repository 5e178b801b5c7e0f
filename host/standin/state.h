// Internal state of the stand-in host (not installed for users).
#pragma once

#include <vector>

#include "host/standin/record.h"

namespace davavi {

struct HostState {
  std::vector<davavi_test::Registration> registrations;
  std::vector<davavi_test::PortCall> portCalls;
  std::vector<davavi_test::AssignmentRecord> assignments;
  std::vector<davavi_test::HostCall> hostCalls;
  // What hostCalls and assignments hold, against the memory budget.
  davavi::RecordCharge charge;
  bool recording = true;
  bool readTerms = false;
  long termsRead = 0;
  // What reading the terms gave, kept so that the reads are made.
  double termDigest = 0.0;
  long baseAssignmentStatus = 0;
  int baseEquationCount = 0;
  int baseJacPatternCount = 0;
  int localEqnCountOffset = 0;
  __int64* patternBegin = nullptr;
  __int64* patternEnd = nullptr;
  long patternOverflows = 0;
  long throwOnRegistration = 0;
};

HostState& State();
// Reads what identifies a term, as a host must when it is handed one.
void ReadTerm(const ZQ_VarParam& term);
void LogHostCall(const void* object, const char* op, long a = 0, long b = 0);

}  // namespace davavi
