/*
 * Folds byte ranges, texts and 64-bit integers into one running 64-bit hash, so the result depends
 * on the order of the Add calls.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace baker {

// Streaming FNV-1a: cheap fingerprint of bake inputs for the incremental stamps.
class Fnv64 {
public:
    void Add(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            mHash = (mHash ^ p[i]) * 0x100000001B3ull;
    }
    void Add(std::string_view text)
    {
        Add(text.data(), text.size());
        // The zero byte marks where a text ends, so adding "ab" then "c" feeds different bytes
        // than "a" then "bc".
        Add("\0", 1);
    }
    void Add(uint64_t value) { Add(&value, sizeof value); }
    uint64_t Value() const { return mHash; }
    std::string Hex() const
    {
        static const char* digits = "0123456789abcdef";
        std::string out(16, '0');
        for (int i = 0; i < 16; ++i)
            out[15 - i] = digits[(mHash >> (4 * i)) & 15];
        return out;
    }

private:
    uint64_t mHash = 0xCBF29CE484222325ull;
};

} // namespace baker
