#pragma once

#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace arcanum {

// Position of c in text at or after from, or -1. The toolkit's own search
// looks at many characters at a time too, but for the lines of a message
// file, a few dozen characters long, calling it costs more than the search:
// this one is inlined where it is used, eight characters a step.
inline qsizetype findInLine(QStringView text, QChar c, qsizetype from = 0)
{
    const char16_t* const begin = text.utf16();
    const char16_t* at = begin + from;
    const char16_t* const end = begin + text.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c.unicode()));
    for (; end - at >= 8; at += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted));
        if (hits != 0)
            return (at - begin) + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
    }
#endif
    for (; at < end; ++at) {
        if (*at == c.unicode())
            return at - begin;
    }
    return -1;
}

} // namespace arcanum
