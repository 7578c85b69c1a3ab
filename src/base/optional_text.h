#pragma once

#include <QHashFunctions>
#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// A text that may be absent, in the room of the text alone: absent is the null text. Thousands
// of events stay in memory with a dozen such fields each, and std::optional pads each to 32
// bytes where this takes 24. A present text is never null, even when empty, so an empty text
// and none stay apart.
//
// Read as an optional is read (`if (text)`, `*text`, `text->size()`, `value_or`); it converts
// to and from `std::optional<QString>` where one is asked for.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(QString text) : text_(std::move(text)) { keepPresent(); }
    // Whatever a QString is made from implicitly, a literal say.
    template <typename Text>
        requires(std::convertible_to<Text, QString> && !std::same_as<std::remove_cvref_t<Text>, QString>)
    OptionalText(Text&& text) : OptionalText(QString(std::forward<Text>(text)))
    {
    }
    OptionalText(const std::optional<QString>& text) : OptionalText(text ? OptionalText(*text) : OptionalText()) {}
    OptionalText(std::optional<QString>&& text)
        : OptionalText(text ? OptionalText(std::move(*text)) : OptionalText())
    {
    }

    [[nodiscard]] bool has_value() const { return !text_.isNull(); }
    explicit operator bool() const { return has_value(); }
    const QString& operator*() const { return text_; }
    const QString* operator->() const { return &text_; }
    [[nodiscard]] QString value_or(const QString& otherwise) const { return has_value() ? text_ : otherwise; }
    void reset() { text_ = QString(); }
    // Lets `change` work on a present text in place (to take an equal, shared copy of it, say);
    // what it leaves is present still, and an absent text stays absent.
    template <typename Change>
    void edit(Change change)
    {
        if (!has_value())
            return;
        change(text_);
        keepPresent();
    }
    operator std::optional<QString>() const { return has_value() ? std::optional(text_) : std::nullopt; }

    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        return a.has_value() == b.has_value() && a.text_ == b.text_;
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a; }
    // A present text equal to `text`; another optional compares as an optional does, above.
    template <typename Text>
        requires(!std::same_as<Text, OptionalText> && !std::same_as<Text, std::optional<QString>>)
                && requires(const QString& own, const Text& text) { own == text; }
    friend bool operator==(const OptionalText& a, const Text& text)
    {
        return a && a.text_ == text;
    }

private:
    // A present text that was made null is the empty text.
    void keepPresent()
    {
        if (text_.isNull())
            text_ = QStringLiteral("");
    }

    QString text_;
};

inline size_t qHash(const OptionalText& text, size_t seed = 0) noexcept
{
    seed = qHash(text.has_value(), seed);
    return text ? qHash(*text, seed) : seed;
}

static_assert(sizeof(OptionalText) == sizeof(QString));
