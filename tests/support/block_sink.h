// A sink that remembers every block it was handed, for tests of when output
// reaches the sink.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output.h"

namespace sensor_layout::testing {

class BlockSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        blocks.emplace_back(bytes);
        return true;
    }
    int error() const override { return 0; }
    std::vector<std::string> blocks;
};

}  // namespace sensor_layout::testing
