#pragma once
// One argument of eng::Format: a number, a bool or text. Text is only viewed, so an argument must
// outlive the Format call (it always does when passed directly).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Char, Text };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            mKind = Kind::Int;
            mInt = v;
        } else {
            mKind = Kind::UInt;
            mUInt = v;
        }
    }
    FormatArg(bool v) : mKind(Kind::Bool), mInt(v ? 1 : 0) {}
    FormatArg(char v) : mKind(Kind::Char), mInt(static_cast<unsigned char>(v)) {}
    FormatArg(float v) : mKind(Kind::Float), mDouble(v) {}
    FormatArg(double v) : mKind(Kind::Double), mDouble(v) {}
    FormatArg(std::string_view v) : mKind(Kind::Text), mText(v) {}
    FormatArg(const std::string& v) : mKind(Kind::Text), mText(v) {}
    FormatArg(const char* v) : mKind(Kind::Text), mText(v ? v : "") {}

    Kind kind() const { return mKind; }
    int64_t intValue() const { return mInt; }
    uint64_t uintValue() const { return mUInt; }
    double doubleValue() const { return mDouble; }
    std::string_view text() const { return mText; }

private:
    Kind mKind = Kind::Int;
    int64_t mInt = 0;
    uint64_t mUInt = 0;
    double mDouble = 0;
    std::string_view mText;
};

} // namespace eng
