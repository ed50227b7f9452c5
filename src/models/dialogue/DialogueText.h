#pragma once

#include <QString>

#include <charconv>

// Small writers shared by the lines and fields of a dialogue file. A file of
// thousands of lines is written piece by piece into one string, without the
// temporaries of string concatenation.
namespace arcanum::dialogue_text {

inline void appendNumber(QString& out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(QLatin1String(digits, end));
}

inline void appendGroup(QString& out, QStringView text)
{
    out.append(QLatin1Char('{'));
    out.append(text);
    out.append(QLatin1Char('}'));
}

inline void appendGroup(QString& out, int number)
{
    out.append(QLatin1Char('{'));
    appendNumber(out, number);
    out.append(QLatin1Char('}'));
}

} // namespace arcanum::dialogue_text
