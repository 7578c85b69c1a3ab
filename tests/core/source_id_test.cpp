/*
 * Checks that an id gains its source's prefix through make and loses it through own, which strips
 * only the prefix of the source it is given.
 */
#include "core/source_id.h"

#include <gtest/gtest.h>

TEST(SourceIdTest, PrefixesAreAddedAndTakenOffPerSource)
{
    using Source = CalEvent::Source;
    struct Case {
        const char* name;
        Source source;
        QString id;
        QString own;
    };
    const Case cases[] = {
        {"system", Source::system, "a:work", "work"},
        {"google", Source::google, "g:ada@example.com", "ada@example.com"},
        {"another source's prefix stays", Source::google, "a:work", "a:work"},
        {"no prefix", Source::system, "work", "work"},
        {"only the first prefix", Source::google, "g:g:x", "g:x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stripping happens once and needs a matching source: "g:g:x" keeps its second "g:", and
        // "a:work" is untouched when read as a google id.
        EXPECT_EQ(SourceId::own(c.source, c.id), c.own);
    }
    EXPECT_EQ(SourceId::make(Source::system, "work"), "a:work");
    EXPECT_EQ(SourceId::make(Source::google, "ada@example.com:e1"), "g:ada@example.com:e1");
}
