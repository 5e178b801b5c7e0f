#include "procedures/interpolate.h"

#include <cstddef>

// A host builds the procedure through the exported constructor in a block it sizes itself; the
// object is kept within this many bytes so that a block of that size always holds it.
namespace {
constexpr std::size_t kProcedureObjectLimit = 4096;
}
static_assert(sizeof(ZQProc_INTERPOLATE) <= kProcedureObjectLimit);

ZQ_ProcedureEquation::~ZQ_ProcedureEquation() = default;

template class ZQ_ProcedureTemplate<ZQProc_INTERPOLATE, 4, 1, 2, ZQ_ProcedureType_C, 4>;

ZQProc_INTERPOLATE::ZQProc_INTERPOLATE(bool flag, int value) : ZQ_ProcedureTemplate() { SetMode(flag, value); }
ZQProc_INTERPOLATE::ZQProc_INTERPOLATE(const ZQProc_INTERPOLATE& other) : ZQ_ProcedureTemplate(other) {}
ZQProc_INTERPOLATE::ZQProc_INTERPOLATE(ZQProc_INTERPOLATE&& other) : ZQ_ProcedureTemplate(other) {}

ZQProc_INTERPOLATE& ZQProc_INTERPOLATE::operator=(const ZQProc_INTERPOLATE& other) {
  ZQ_ProcedureTemplate::operator=(other);
  return *this;
}

ZQProc_INTERPOLATE& ZQProc_INTERPOLATE::operator=(ZQProc_INTERPOLATE&& other) {
  ZQ_ProcedureTemplate::operator=(other);
  return *this;
}

ZQProc_INTERPOLATE::~ZQProc_INTERPOLATE() = default;

const char* ZQProc_INTERPOLATE::ProcedureName() const { return "INTERP"; }
const char* ZQProc_INTERPOLATE::DLLName() const { return "ZQSysLib"; }
int ZQProc_INTERPOLATE::Precall(bool report) { return CallFn(Kind(zq::kCallPrecall), report); }
void ZQProc_INTERPOLATE::CreateDerivatives() { HandleDerivatives(false); }
void ZQProc_INTERPOLATE::NegateDerivatives() { HandleDerivatives(true); }
