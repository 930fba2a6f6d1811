// The output buffer: large blocks, a flush at every line end, and a write
// error that sticks.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "block_sink.h"
#include "output.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sensor_layout {
namespace {

using testing::BlockSink;

TEST(OutputBuffer, WritesFullBlocksAndFlushesAtLineEnds) {
    BlockSink sink;
    OutputBuffer out(sink, 8);
    out.put("abcdefghij");
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{"abcdefgh"}));
    out.put('k');
    out.endLine();
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{"abcdefgh", "ijk\n"}));
    out.flush();  // nothing pending: no empty block
    EXPECT_EQ(sink.blocks.size(), 2u);
}

TEST(OutputBuffer, ReserveMakesRoomForWholeItems) {
    BlockSink sink;
    OutputBuffer out(sink, 8);
    out.put("abcdef");
    char* at = out.reserve(4);  // does not fit behind "abcdef": the buffer drains first
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{"abcdef"}));
    at[0] = 'x';
    out.commit(at + 1);
    out.flush();
    EXPECT_EQ(sink.blocks.back(), "x");
}

TEST(OutputBuffer, FirstFailedWriteStopsAllOutput) {
    StringSink sink(10);
    OutputBuffer out(sink, 4);
    out.put("0123456789abcdef");
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.error(), ENOSPC);
    out.put("more");
    out.endLine();
    char* at = out.reserve(4);  // still usable, but goes nowhere
    at[0] = 'z';
    out.commit(at + 1);
    out.flush();
    EXPECT_EQ(sink.text(), "0123456789");
    EXPECT_FALSE(out.good());
}

// Fails the first write it is handed, then would take everything.
class FailsOnceSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        ++calls;
        if (calls == 1) return false;
        text.append(bytes);
        return true;
    }
    int error() const override { return calls >= 1 ? EIO : 0; }
    int calls = 0;
    std::string text;
};

TEST(OutputBuffer, StaysFailedWhenTheSinkRecovers) {
    // Output with a hole in it would be worse than output that stops: once a
    // block is lost, nothing after it may reach the sink.
    FailsOnceSink sink;
    OutputBuffer out(sink, 4);
    out.put("lost");
    out.put('x');  // drains "lost", which fails
    out.endLine();
    out.put("never");
    out.flush();
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.text, "");
    EXPECT_FALSE(out.good());
}

TEST(FileDescriptorSink, ReportsTheSystemError) {
    FileDescriptorSink closed(-1);
    EXPECT_FALSE(closed.write("x"));
    EXPECT_EQ(closed.error(), EBADF);
    EXPECT_FALSE(closed.write("y"));
}

#ifndef _WIN32
TEST(FileDescriptorSink, StaysFailedWhenTheDescriptorIsReplaced) {
    char path[] = "/tmp/sensor-layout-sink-XXXXXX";
    const int writable = mkstemp(path);
    ASSERT_GE(writable, 0);
    unlink(path);
    const int readOnly = open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);
    FileDescriptorSink sink(readOnly);
    EXPECT_FALSE(sink.write("x"));
    EXPECT_EQ(sink.error(), EBADF);
    // The same descriptor number now names a writable file.
    ASSERT_EQ(dup2(writable, readOnly), readOnly);
    EXPECT_FALSE(sink.write("y"));
    EXPECT_EQ(lseek(writable, 0, SEEK_END), 0);
    close(readOnly);
    close(writable);
}
#endif

}  // namespace
}  // namespace sensor_layout
