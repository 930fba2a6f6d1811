// Layout arithmetic: how many sensors a room needs and where they stand.
//
// Every quantity is a binary32 float and every step is rounded to binary32
// before the next one uses it, so results match the calculator's published
// figures bit for bit. Counts stay fractional on purpose.
#pragma once

#include <cstdint>
#include <iterator>

namespace sensor_layout {

// The three inputs as read: sensor range (the diameter it covers), room length
// and room breadth, all in one unit of the user's choosing.
// The names are the calculator's own short ones: the first letter tells
// the side (l length, b breadth, t total), the second what it is (n count,
// s spacing).
struct RoomInput {
    float s = 0.0f;  // the sensor's range: the diameter one sensor covers
    float l = 0.0f;  // the room's length
    float b = 0.0f;  // the room's breadth
};

// Derived quantities: counts along the length, breadth and in total, and the
// spacing along each side (also the first position on that side).
struct RoomLayout {
    float ln = 0.0f;  // sensors along the length, l / s (fractional)
    float bn = 0.0f;  // sensors along the breadth, b / s
    float tn = 0.0f;  // sensors in all, ln x bn
    float ls = 0.0f;  // spacing along the length, l / (1 + ln): also the first position
    float bs = 0.0f;  // spacing along the breadth, b / (1 + bn)
};

RoomLayout computeLayout(const RoomInput& input);

// The position loop compares the count with a 32-bit signed counter converted
// to float; the largest value that counter ever converts to is 2^31. A count
// above that (or +infinity) would never end the loop.
inline constexpr float kLargestListableCount = 2147483648.0f;

// True when a side's position list would never end.
constexpr bool positionsAreEndless(float count) { return count > kLargestListableCount; }

// The positions along one side, produced one at a time as a running binary32
// sum of the spacing: the k-th position is the (k-1)-th plus the spacing,
// never k times the spacing, so the rounding drift is part of the result.
// The first position is always produced, whatever the count (nan included).
// An endless count (see positionsAreEndless) yields nothing instead of
// hanging; callers that must tell the user check positionsAreEndless first.
class SidePositions {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = float;
        using difference_type = std::ptrdiff_t;
        using pointer = const float*;
        using reference = float;

        iterator() = default;
        iterator(float count, float spacing)
            : position_(spacing), count_(count), spacing_(spacing), done_(false) {}

        float operator*() const { return position_; }

        iterator& operator++() {
            if (count_ > static_cast<float>(counter_)) {
                position_ += spacing_;
                ++counter_;
            } else {
                done_ = true;
            }
            return *this;
        }
        void operator++(int) { ++*this; }

        bool operator==(std::default_sentinel_t) const { return done_; }

    private:
        float position_ = 0.0f;
        float count_ = 0.0f;
        float spacing_ = 0.0f;
        std::int32_t counter_ = 1;
        bool done_ = true;
    };

    SidePositions(float count, float spacing) : count_(count), spacing_(spacing) {}

    iterator begin() const {
        if (positionsAreEndless(count_)) return {};
        return {count_, spacing_};
    }
    std::default_sentinel_t end() const { return {}; }

private:
    float count_;
    float spacing_;
};

inline SidePositions sidePositions(float count, float spacing) { return {count, spacing}; }

}  // namespace sensor_layout
