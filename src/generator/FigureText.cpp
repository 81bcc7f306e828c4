/*
 * Turns figures from stored bytes into signed text and back, and checks what a user types. Writing
 * goes through the distances of the bytes; reading back skips tokens that do not parse. The check
 * on typed text is stricter: it takes single-digit distances, puts them in a uniform form and
 * stops at the first bad token. The functions share no state.
 */
#include "generator/FigureText.h"

#include "store/LibraryText.h"

#include <vector>

namespace orvanel {
namespace {

bool IsBlank(char c) {
    // Control characters such as tabs count as blank. The cast keeps bytes from 128 up from
    // turning negative where char is signed, which would make them blank as well.
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Drops up to n characters from the front.
void DropFront(std::string_view& s, std::size_t n) {
    s.remove_prefix(n < s.size() ? n : s.size());
}

} // namespace

std::string FigureText(const Bytes& figure) {
    std::string text;
    for (int d : FigureDistances(figure)) {
        text += ' ';
        if (d > 0)
            text += '+';
        text += std::to_string(d);
    }
    return std::string(Trimmed(text));
}

Bytes FigureBytes(std::string_view text) {
    std::vector<int> distances;
    std::string_view rest = Trimmed(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view token = Trimmed(rest.substr(0, blank));
        if (const auto value = ParseDecimal(token))
            distances.push_back(*value);
        DropFront(rest, blank == std::string_view::npos ? rest.size() : blank + 1);
    }
    return FigureBytes(distances);
}

// Scans from left to right and gives up at the first bad token, dropping the text read so far, so
// a result holds either a figure or an error. Empty or blank text is Ok with an empty Text.
FigureReading ReadFigure(std::string_view text) {
    FigureReading reading;
    std::size_t i = 0;
    const auto endOfWord = [&text](std::size_t from) {
        while (from < text.size() && !IsBlank(text[from]))
            ++from;
        return from;
    };
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const bool sign = text[i] == '+' || text[i] == '-';
        if (sign)
            ++i;
        std::size_t digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
        // A distance ends at a blank, at the sign of the next one or at the end.
        const bool ended = i == text.size() || IsBlank(text[i]) || text[i] == '+' || text[i] == '-';
        // Exactly one digit is allowed. "+2-3" passes as two distances, "+12" is rejected whole,
        // and "+2x" is reported up to the end of its word.
        if (digits != 1 || !ended) {
            reading.BadToken = std::string(text.substr(start, (ended ? i : endOfWord(i)) - start));
            reading.Text.clear();
            return reading;
        }
        if (!reading.Text.empty())
            reading.Text += ' ';
        reading.Text +=
            sign ? std::string(text.substr(start, 2)) : "+" + std::string(1, text[start]);
    }
    return reading;
}

// Swaps signs character by character, so "+2 -3" becomes "-2 +3". A digit without a sign stays as
// it is.
std::string MirroredFigure(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '+')
            c = '-';
        else if (c == '-')
            c = '+';
    }
    return out;
}

std::string CheckedStep(std::string_view text) {
    // Only the first character is checked: "3x" is kept, while "-2" becomes "1".
    if (text.empty() || !IsDigit(text.front()))
        return "1";
    return std::string(text);
}

} // namespace orvanel
