#include "devmodes/checks/check_report.h"

#include <cstdio>

CheckReport::CheckReport() : standard_(stdout), out_(standard_)
{
    standard_.setEncoding(QStringConverter::Utf8);
}

CheckReport::CheckReport(QTextStream& out) : out_(out) {}

void CheckReport::expect(const QString& text, bool passed)
{
    passed_ = passed_ && passed;
    line((passed ? QStringLiteral("ok   ") : QStringLiteral("MISS ")) + text);
}

void CheckReport::check(bool passed, const std::function<QString()>& text)
{
    if (!passed)
        expect(text(), false);
}

void CheckReport::line(const QString& text)
{
    // Flushed line by line, so a check that stops the process early has told what it found.
    out_ << text << '\n';
    out_.flush();
}
