#pragma once

// Table-driven tests give each case a `name`. CaseName makes it the test's name; PrintTo makes it
// what a failure prints for the case. gtest finds PrintTo by argument-dependent lookup, so a test
// file brings it into the namespace of its case structs with `using test_support::PrintTo;`.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace test_support {

template <class Case>
requires requires(const Case& c) {
  std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace test_support
