#include "core/json_split.h"

namespace {

// Walks JSON text by its structure without decoding it: strings with their escapes, and nested
// arrays and objects as balanced brackets.
class Scanner final {
public:
    explicit Scanner(QByteArrayView text) : begin_(text.data()), at_(begin_), end_(begin_ + text.size()) {}

    [[nodiscard]] qsizetype at() const { return at_ - begin_; }
    [[nodiscard]] bool atEnd() const { return at_ == end_; }

    void skipSpace()
    {
        while (at_ != end_ && isSpace(*at_))
            ++at_;
    }

    // Takes `c` after any space.
    bool take(char c)
    {
        skipSpace();
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }

    // A string's text between its quotes, or none when it does not start here or never ends.
    std::optional<QByteArrayView> string()
    {
        if (!take('"'))
            return std::nullopt;
        const char* start = at_;
        return passString() ? std::optional(QByteArrayView(start, at_ - 1)) : std::nullopt;
    }

    // Passes one value of any kind; false when its brackets or strings do not close.
    bool skipValue()
    {
        skipSpace();
        if (at_ == end_)
            return false;
        if (*at_ == '"')
            return string().has_value();
        if (*at_ == '[' || *at_ == '{')
            return skipNested();
        while (at_ != end_ && !isSpace(*at_) && *at_ != ',' && *at_ != ']' && *at_ != '}')
            ++at_;
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Passes the rest of a string whose opening quote is taken, up to its closing quote.
    bool passString()
    {
        while (at_ != end_) {
            const char c = *at_++;
            if (c == '"')
                return true;
            if (c == '\\' && at_ != end_)
                ++at_;
        }
        return false;
    }

    bool skipNested()
    {
        qsizetype depth = 0;
        while (at_ != end_) {
            const char c = *at_++;
            if (c == '"') {
                if (!passString())
                    return false;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    const char* begin_;
    const char* at_;
    const char* end_;
};

// The elements of the array starting at the scanner, which is left past its closing bracket.
std::optional<QList<QByteArrayView>> arrayElements(Scanner& scanner, QByteArrayView text)
{
    if (!scanner.take('['))
        return std::nullopt;
    QList<QByteArrayView> elements;
    if (scanner.take(']'))
        return elements;
    do {
        scanner.skipSpace();
        const qsizetype start = scanner.at();
        if (!scanner.skipValue())
            return std::nullopt;
        elements.append(text.sliced(start, scanner.at() - start));
    } while (scanner.take(','));
    if (!scanner.take(']'))
        return std::nullopt;
    return elements;
}

} // namespace

std::optional<JsonSplit> JsonSplit::of(QByteArrayView bytes, QByteArrayView key)
{
    Scanner scanner(bytes);
    if (!scanner.take('{'))
        return std::nullopt;
    std::optional<QList<QByteArrayView>> elements;
    qsizetype arrayStart = 0;
    qsizetype arrayEnd = 0;
    if (!scanner.take('}')) {
        do {
            const std::optional<QByteArrayView> name = scanner.string();
            if (!name || name->contains('\\') || !scanner.take(':'))
                return std::nullopt;
            if (*name != key) {
                if (!scanner.skipValue())
                    return std::nullopt;
                continue;
            }
            if (elements)
                return std::nullopt;
            scanner.skipSpace();
            arrayStart = scanner.at();
            elements = arrayElements(scanner, bytes);
            if (!elements)
                return std::nullopt;
            arrayEnd = scanner.at();
        } while (scanner.take(','));
        if (!scanner.take('}'))
            return std::nullopt;
    }
    scanner.skipSpace();
    if (!elements || !scanner.atEnd())
        return std::nullopt;
    QByteArray rest;
    rest.reserve(bytes.size() - (arrayEnd - arrayStart) + 2);
    rest += bytes.first(arrayStart);
    rest += "[]";
    rest += bytes.sliced(arrayEnd);
    return JsonSplit{std::move(rest), std::move(*elements)};
}
