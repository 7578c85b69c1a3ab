#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

// What a self-check prints and what it concludes: one line per case, "ok   " (ok and three
// blanks) or "MISS " and the case text, written as the case is judged. A missed case never
// stops the check; the check passed when no case missed.
class CheckReport final {
public:
    // Lines go to standard output.
    CheckReport();
    // Lines go to a stream the caller keeps (tests read them back).
    explicit CheckReport(QTextStream& out);

    // One case line.
    void expect(const QString& text, bool passed);
    // A case that prints only when it missed; its text is made only then.
    void check(bool passed, const std::function<QString()>& text);
    // A line of its own, with no prefix.
    void line(const QString& text);

    [[nodiscard]] bool passed() const { return passed_; }

private:
    QTextStream standard_;
    QTextStream& out_;
    bool passed_ = true;
};
