// Helpers of the generic tests: the registration log seen per registrar, creation functions
// looked up by their plain names, and host references released at the end of a scope.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include "host/standin/standin.h"
#include "support/host_fixture.h"

namespace gt {

struct Reg {
  std::string name;
  int direction;
  bool operator==(const Reg&) const = default;
};

inline std::vector<Reg> RegsOf(const void* registrar) {
  std::vector<Reg> out;
  for (const auto& r : davavi_test::Registrations())
    if (r.registrar == registrar) out.push_back({r.name, r.direction});
  return out;
}

inline std::vector<Reg> AllRegs() {
  std::vector<Reg> out;
  for (const auto& r : davavi_test::Registrations()) out.push_back({r.name, r.direction});
  return out;
}

inline std::vector<std::string> PortCallsOn(const void* property) {
  std::vector<std::string> out;
  for (const auto& c : davavi_test::PortCalls())
    if (c.property == property) out.push_back(c.call + "(" + std::to_string(c.argument) + ")");
  return out;
}

using Factory = ZQ_ModelType* (*)();

// The creation function under its plain name in the process's dynamic symbol table.
inline Factory FactoryOf(const std::string& type) {
  return reinterpret_cast<Factory>(dlsym(RTLD_DEFAULT, (type + "Factory").c_str()));
}

// Releases the host's reference at the end of the scope.
template <class T>
struct Held {
  T* p;
  explicit Held(T* q) : p(q) {}
  Held(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

inline std::string Id(const char* text) { return std::string(text) + "\tV11"; }

}  // namespace gt
