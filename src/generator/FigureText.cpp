#include "generator/FigureText.h"

#include "store/LibraryText.h"

#include <vector>

namespace orvanel {
namespace {

bool IsBlank(char c) {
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

std::string NormaliseFigure(std::string_view text) {
    std::string result;
    std::string_view s = Trimmed(text);
    while (!s.empty()) {
        const std::size_t blank = s.find(' ');
        // Length of the first token when a blank follows it; 0 when there is no blank.
        const std::size_t tokenEnd = blank == std::string_view::npos ? 0 : blank + 1;
        std::string entry;
        if (tokenEnd >= 4) {
            DropFront(s, tokenEnd); // three characters or more: not a distance
        } else if (tokenEnd == 2 || (tokenEnd == 0 && s.size() == 1)) {
            if (IsDigit(s[0]))
                entry = std::string("+") + s[0];
            DropFront(s, 2);
        } else {
            // Sign and digit; a longer token without blank is read on from its third character.
            if ((s[0] == '+' || s[0] == '-') && IsDigit(s[1]))
                entry = std::string(s.substr(0, 2));
            DropFront(s, 3);
        }
        if (!entry.empty())
            result += entry + ' ';
        s = Trimmed(s);
    }
    return std::string(Trimmed(result));
}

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
    if (text.empty() || !IsDigit(text.front()))
        return "1";
    return std::string(text);
}

} // namespace orvanel
