// Names parameterised test cases by their `name` field, so that a test's
// name says which case it runs, and stays the same from run to run (GoogleTest
// would otherwise show the parameter's bytes).
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace sensor_layout {

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& each) const {
        return std::string(each.param.name);
    }
};

// For a case printed in a test's list: its name, never its bytes.
#define SENSOR_LAYOUT_PRINTS_NAME(Case) \
    inline void PrintTo(const Case& each, std::ostream* out) { *out << each.name; }

}  // namespace sensor_layout
