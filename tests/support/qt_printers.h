#pragma once
// Lets GoogleTest print Qt values in failure messages; included into every test source.

#include "base/optional_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const OptionalText& text, std::ostream* out)
{
    if (text)
        PrintTo(*text, out);
    else
        *out << "absent";
}
