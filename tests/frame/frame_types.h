// Test-only types built on the frame: an element type, arrays over every array base, a small model
// and a multiport.
#pragma once

#include <string>
#include <vector>

#include "frame/alloc.h"
#include "frame/array_bases.h"
#include "frame/references.h"
#include "generic/frame.h"
#include "host/standin/standin.h"

// A library-allocated real variable, the element of the test arrays.
class TestElement : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
 public:
  TestElement() : ZQ_REALVARIABLE(true) {}
};

// An array over one of the bases: NewElement makes a TestElement (null when the host has no
// memory, or when told to refuse); it counts its calls and the key-set changes it is told of.
template <class Base>
class TestArray : public Base {
  ZQ_HOST_ALLOCATED
 public:
  TestArray() = default;
  TestArray(const TestArray& other) : Base(other) {}
  TestArray(TestArray&& other) : Base(std::move(other)) {}
  TestArray& operator=(const TestArray& other) {
    Base::operator=(other);
    return *this;
  }
  TestArray& operator=(TestArray&& other) {
    Base::operator=(std::move(other));
    return *this;
  }

  ZQ_Type* NewElement() override {
    ++newElementCalls;
    if (refuse) return nullptr;
    return new TestElement();
  }
  void DependencyChanged(ZQ_VarParamProp* source) override { changedSources.push_back(source); }

  int newElementCalls = 0;
  bool refuse = false;
  std::vector<ZQ_VarParamProp*> changedSources;
};

// A model with one registered member.
class ZQ_TESTMODEL : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_TESTMODEL, ZQ_ModelTypeEx2)
 public:
  ZQ_REALPARAMETER LENGTH{true};
  void RegisterMembers(ZQ_Container* registrar) { LENGTH.AddProperty(registrar, "LENGTH", nullptr, 0, false); }
  ZQ_BOOKKEEPING
};

// A multiport stand-in: the holders must build it with its default constructor.
class TestMultiport : public ZQ_MULTIPORT_BaseType {
  ZQ_HOST_ALLOCATED
 public:
  TestMultiport() = default;
  TestMultiport(bool, ZQ_Container*) : builtWithFlag(true) {}
  bool builtWithFlag = false;
};
