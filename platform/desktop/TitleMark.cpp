// The mark's bytes: a tag, the clock's window and run, the written title, then both own properties (present,
// type, format, length, bytes), the numbers little-endian.
#include "platform/desktop/TitleMark.h"

#include <cstring>

namespace {

constexpr char kTag[4] = {'H', 'V', 'T', '1'};

void put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

class Reader
{
public:
    Reader(const std::uint8_t *bytes, std::size_t size) : m_p(bytes), m_left(size) {}
    bool take(std::size_t n, const std::uint8_t *&out)
    {
        if (n > m_left)
            return false;
        out = m_p;
        m_p += n;
        m_left -= n;
        return true;
    }
    bool u8(std::uint8_t &v)
    {
        const std::uint8_t *p = nullptr;
        if (!take(1, p))
            return false;
        v = *p;
        return true;
    }
    bool u32(std::uint32_t &v)
    {
        const std::uint8_t *p = nullptr;
        if (!take(4, p))
            return false;
        v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
            std::uint32_t(p[3]) << 24;
        return true;
    }
    bool done() const { return m_left == 0; }

private:
    const std::uint8_t *m_p;
    std::size_t m_left;
};

} // namespace

std::vector<std::uint8_t> TitleMark::encode() const
{
    std::vector<std::uint8_t> out(std::begin(kTag), std::end(kTag));
    put32(out, clock);
    put32(out, static_cast<std::uint32_t>(run));
    put32(out, static_cast<std::uint32_t>(run >> 32));
    put32(out, static_cast<std::uint32_t>(written.size()));
    out.insert(out.end(), written.begin(), written.end());
    for (const TitleProperty &p : own) {
        out.push_back(p.present ? 1 : 0);
        put32(out, p.type);
        out.push_back(p.format);
        put32(out, static_cast<std::uint32_t>(p.bytes.size()));
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    return out;
}

std::optional<TitleMark> TitleMark::decode(const std::uint8_t *bytes, std::size_t size)
{
    if (!bytes)
        return std::nullopt;
    Reader r(bytes, size);
    const std::uint8_t *tag = nullptr;
    if (!r.take(sizeof kTag, tag) || std::memcmp(tag, kTag, sizeof kTag) != 0)
        return std::nullopt;
    TitleMark mark;
    std::uint32_t length = 0, runLow = 0, runHigh = 0;
    const std::uint8_t *text = nullptr;
    if (!r.u32(mark.clock) || !r.u32(runLow) || !r.u32(runHigh) || !r.u32(length) || !r.take(length, text))
        return std::nullopt;
    mark.run = std::uint64_t(runHigh) << 32 | runLow;
    mark.written.assign(reinterpret_cast<const char *>(text), length);
    for (TitleProperty &p : mark.own) {
        std::uint8_t present = 0;
        if (!r.u8(present) || present > 1 || !r.u32(p.type) || !r.u8(p.format) || !r.u32(length) ||
            !r.take(length, text))
            return std::nullopt;
        // A property's items are 8, 16 or 32 bits, and its bytes a whole number of them.
        if (p.format != 8 && p.format != 16 && p.format != 32)
            return std::nullopt;
        if (length % (p.format / 8) != 0 || (!present && length != 0))
            return std::nullopt;
        p.present = present == 1;
        p.bytes.assign(text, text + length);
    }
    if (!r.done() || mark.clock == 0)
        return std::nullopt;
    return mark;
}
