/*
 * Gathers output in one fixed buffer and hands it to a sink, which either writes to a descriptor
 * or appends to a string. Text is copied in at next_, and drain sends what lies before next_ and
 * rewinds it. Sinks remember their first error and refuse later writes, while the buffer keeps its
 * own failed flag and goes on accepting text that it then discards.
 */
#include "output.h"

#include <cerrno>
#include <cstring>

#include "platform.h"

namespace sensor_layout {

bool FileDescriptorSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    while (!bytes.empty()) {
        const platform::WriteResult result = platform::writeSome(fd_, bytes.data(), bytes.size());
        if (result.error != 0) {
            error_ = result.error;
            return false;
        }
        // A short write is no error: the loop goes on with the bytes not yet taken.
        bytes.remove_prefix(result.written);
    }
    return true;
}

bool StringSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    // text_ never outgrows limit_, so the subtraction cannot wrap. With limit 10 and 8 bytes held,
    // a 5-byte write keeps 2 and fails with ENOSPC.
    if (bytes.size() > limit_ - text_.size()) {
        text_.append(bytes.substr(0, limit_ - text_.size()));
        error_ = ENOSPC;
        return false;
    }
    text_.append(bytes);
    return true;
}

// next_ and end_ are computed from buffer_, so buffer_ must stay declared before them.
OutputBuffer::OutputBuffer(ByteSink& sink, std::size_t capacity)
    : sink_(sink), buffer_(new char[capacity]), next_(buffer_.get()), end_(buffer_.get() + capacity) {}

void OutputBuffer::drain() {
    const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
    if (!failed_ && !pending.empty() && !sink_.write(pending)) failed_ = true;
    // Rewinds even after a failure, so reserve still finds room and callers can carry on.
    next_ = buffer_.get();
}

void OutputBuffer::put(std::string_view text) {
    while (!text.empty()) {
        char* at = reserve(1);
        const std::size_t room = static_cast<std::size_t>(end_ - at);
        const std::size_t size = text.size() < room ? text.size() : room;
        std::memcpy(at, text.data(), size);
        commit(at + size);
        text.remove_prefix(size);
    }
}

namespace {

// `count` copies of `pattern` at `out`: one copy, then doubling what is
// already there, so long runs are a few large copies.
void fillWithPattern(char* out, std::string_view pattern, std::size_t count) {
    std::memcpy(out, pattern.data(), pattern.size());
    const std::size_t total = pattern.size() * count;
    std::size_t filled = pattern.size();
    while (filled < total) {
        // Capping the chunk at what is filled keeps source and destination from overlapping, as
        // memcpy requires.
        const std::size_t chunk = filled < total - filled ? filled : total - filled;
        std::memcpy(out + filled, out, chunk);
        filled += chunk;
    }
}

}  // namespace

void OutputBuffer::putRepeated(std::string_view pattern, std::uint64_t times) {
    const std::size_t size = pattern.size();
    const std::size_t capacity = static_cast<std::size_t>(end_ - buffer_.get());
    // Handled apart because perBuffer would otherwise divide by zero or come out as 0.
    if (size == 0 || size > capacity) {
        for (; times > 0; --times) put(pattern);
        return;
    }
    const std::uint64_t perBuffer = capacity / size;
    while (times > 0 && !failed_) {
        if (next_ == buffer_.get() && times >= 2 * perBuffer) {
            // Whole buffers of the pattern: fill one, send it as often as it fits.
            const std::size_t block = static_cast<std::size_t>(perBuffer) * size;
            fillWithPattern(next_, pattern, static_cast<std::size_t>(perBuffer));
            // With capacity 10, a 3-byte pattern and 10 times, perBuffer is 3: two blocks are sent
            // here, a third stays buffered, and one copy is left for the next rounds.
            for (std::uint64_t repeats = times / perBuffer - 1; repeats > 0 && !failed_; --repeats) {
                if (!sink_.write(std::string_view(buffer_.get(), block))) failed_ = true;
                times -= perBuffer;
            }
            next_ = buffer_.get() + block;  // the last full one stays, for what follows
            times -= perBuffer;
            continue;
        }
        const std::size_t room = static_cast<std::size_t>(end_ - next_);
        if (room < size) {
            drain();
            continue;
        }
        const std::uint64_t fits = room / size;
        const auto count = static_cast<std::size_t>(times < fits ? times : fits);
        fillWithPattern(next_, pattern, count);
        next_ += count * size;
        times -= count;
    }
}

void OutputBuffer::endLine() {
    put('\n');
    flush();
}

void OutputBuffer::flush() { drain(); }

}  // namespace sensor_layout
