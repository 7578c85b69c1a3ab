/*
 * Runs a table of texts through LinkDetector::firstLink and compares the link found, as a string,
 * with the expected one.
 */
#include "core/link_detector.h"

#include <gtest/gtest.h>

TEST(LinkDetector, FirstLinkInTextOrder)
{
    const QList<std::pair<QString, QString>> cases{
        {"See https://example.com/a?b=1.", "https://example.com/a?b=1"},
        {"(www.example.org/rsvp)", "http://www.example.org/rsvp"},
        {"Meet at example.com/room, then lunch", "http://example.com/room"},
        {"Mail jane@example.com or visit https://example.com", "mailto:jane@example.com"},
        {"ftp://files.example.com/x then https://example.com", "ftp://files.example.com/x"},
        {"Room 4.5, Building B", ""},
        {"notes.txt and report.pdf", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        const auto link = LinkDetector::firstLink(text);
        EXPECT_EQ(link ? link->toString() : QString(), expected) << text.toStdString();
    }
}
