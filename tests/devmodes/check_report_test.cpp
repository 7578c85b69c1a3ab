/*
 * Checks that a report prints one line per expectation, keeps a miss for good, and in its quiet
 * form prints misses only.
 */
#include "devmodes/checks/check_report.h"

#include <gtest/gtest.h>

TEST(CheckReport, AMissedCaseIsToldAndTheRestStillRun)
{
    QString text;
    QTextStream out(&text);
    CheckReport report(out);
    report.expect("first", true);
    EXPECT_TRUE(report.passed());
    report.expect("second", false);
    report.expect("third", true);
    report.line("  a line of its own");
    EXPECT_EQ(text, "ok   first\nMISS second\nok   third\n  a line of its own\n");
    EXPECT_FALSE(report.passed()) << "a later pass does not undo a miss";
}

TEST(CheckReport, QuietChecksPrintOnlyTheirMisses)
{
    QString text;
    QTextStream out(&text);
    CheckReport report(out);
    int made = 0;
    // Returns a callable instead of a string, so made rises only when the report asks for the
    // text. Two checks with one miss must leave it at 1.
    const auto label = [&made](const char* words) {
        return [&made, words] {
            ++made;
            return QString::fromUtf8(words);
        };
    };
    report.check(true, label("held"));
    EXPECT_TRUE(report.passed());
    report.check(false, label("missed"));
    EXPECT_EQ(text, "MISS missed\n");
    EXPECT_EQ(made, 1) << "the text of a passed check is never made";
    EXPECT_FALSE(report.passed());
}
