/*
 * Scans the text once, position by position. At each position it looks for single characters and
 * for two- or three-character sequences that UTF-8 bytes form when decoded one at a time, and the
 * first match returns true.
 */
#include "review/mojibake.h"

namespace {

bool inRange(char16_t c, char16_t low, char16_t high)
{
    return c >= low && c <= high;
}

} // namespace

bool looksLikeMojibake(const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == 0xFFFD || inRange(c, 0x0080, 0x009F) || c == 0x00C4 || c == 0x00C6)
            return true;
        // The pair checks need a next character, so at the last position only the single-character
        // test applies.
        if (i + 1 >= n)
            continue;
        const char16_t next = text.at(i + 1).unicode();
        switch (c) {
        case 0x00E1:
            if (next == 0x00BA || next == 0x00BB)
                return true;
            break;
        case 0x00C2:
            if (inRange(next, 0x00A0, 0x00BF))
                return true;
            break;
        case 0x00E2:
            if (next == 0x20AC)
                return true;
            break;
        case 0x00C3:
            if (inRange(next, 0x0080, 0x00BF) || inRange(next, 0x00E0, 0x00FF) || inRange(next, 0x0152, 0x0192)
                || inRange(next, 0x2018, 0x203A))
                return true;
            break;
        case 0x00EF:
            // The three-character check needs its own bound, so a text that ends after the first
            // two never matches.
            if (i + 2 < n && next == 0x00BB && text.at(i + 2).unicode() == 0x00BF)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}
