#include "base/defaults.h"
#include "support/file_modes.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DefaultsTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("settings/defaults.json");

    void writeRaw(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(DefaultsTest, TypedReadsConvertOnlyBetweenNumbersAndBooleans)
{
    writeRaw(R"({"n": 5, "f": 2.9, "zero": 0, "yes": true, "text": "5", "list": ["a", "b"],
                 "mixed": ["a", 1], "map": {"a": true}, "when": {"date": 12.5}})");
    Defaults defaults(path);
    EXPECT_EQ(defaults.integer("n"), 5);
    EXPECT_EQ(defaults.integer("f"), 2);
    EXPECT_EQ(defaults.integer("yes"), 1);
    EXPECT_EQ(defaults.boolean("zero"), false);
    EXPECT_EQ(defaults.boolean("n"), true);
    EXPECT_EQ(defaults.number("f"), 2.9);
    EXPECT_EQ(defaults.string("text"), "5");
    EXPECT_EQ(defaults.stringList("list"), QStringList({"a", "b"}));
    EXPECT_EQ(defaults.dictionary("map")->value("a").toBool(), true);
    EXPECT_EQ(defaults.date("when"), Date(12.5));

    // Texts, lists and dates never read as numbers or Booleans, nor the other way round.
    for (const char* key : {"text", "list", "when", "missing"}) {
        EXPECT_FALSE(defaults.integer(key)) << key;
        EXPECT_FALSE(defaults.boolean(key)) << key;
    }
    EXPECT_FALSE(defaults.string("n"));
    EXPECT_FALSE(defaults.stringList("mixed"));
    EXPECT_FALSE(defaults.dictionary("when"));
    EXPECT_FALSE(defaults.date("n"));
}

TEST_F(DefaultsTest, UnreadableFilesReadAsEmpty)
{
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray("[1, 2]"),
                                    QByteArray(R"({"n": 5, "list": [)"), QByteArray()}) {
        writeRaw(bytes);
        Defaults defaults(path);
        EXPECT_FALSE(defaults.contains("n")) << bytes.constData();
        defaults.setValue("n", 7); // and it recovers on the next write
        EXPECT_EQ(Defaults(path).integer("n"), 7);
    }
}

TEST_F(DefaultsTest, WritesPersistPrivatelyAndSignalEveryAssignment)
{
    Defaults defaults(path);
    QSignalSpy spy(&defaults, &Defaults::changed);
    defaults.setValue("chime", false);
    defaults.setValue("chime", false);
    defaults.setStringList("hidden", {"a:1"});
    defaults.setDate("at", Date(42));
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), "chime");

    Defaults reread(path);
    EXPECT_EQ(reread.boolean("chime"), false);
    EXPECT_EQ(reread.stringList("hidden"), QStringList{"a:1"});
    EXPECT_EQ(reread.date("at"), Date(42));
    EXPECT_EQ(fileMode(path), privateFileMode);

    reread.remove("chime");
    EXPECT_FALSE(Defaults(path).contains("chime"));
}

TEST_F(DefaultsTest, ReloadSeesAnotherWriter)
{
    Defaults first(path);
    Defaults second(path);
    second.setValue("workStart", 480);
    EXPECT_FALSE(first.contains("workStart"));
    first.reload();
    EXPECT_EQ(first.integer("workStart"), 480);
}
