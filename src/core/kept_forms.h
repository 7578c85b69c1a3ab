#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <type_traits>

// The encoded forms of a list of records written again and again, most of them unchanged since
// the write before: each record keeps its form while it stays equal under its `id`, since
// encoding thousands of records anew costs more than the rest of a pass.
template <typename Record>
class KeptForms final {
public:
    // One form per record, in order: the one kept for an equal record with the same id, else
    // `encode(record)`. What is kept from now on is these records and forms.
    template <typename Encode>
    QList<QByteArray> of(const QList<Record>& records, Encode encode)
    {
        QHash<std::remove_cvref_t<decltype(idOf(records_.first()))>, qsizetype> before;
        before.reserve(records_.size());
        for (qsizetype i = 0; i < records_.size(); ++i)
            before.insert(idOf(records_[i]), i);
        QList<QByteArray> forms;
        forms.reserve(records.size());
        for (const Record& record : records) {
            const qsizetype at = before.value(idOf(record), -1);
            forms.append(at >= 0 && records_[at] == record ? forms_[at] : encode(record));
        }
        records_ = records;
        forms_ = forms;
        return forms;
    }

private:
    // A record is either a plain struct or a handle to shared fields, read through `->`.
    static const auto& idOf(const Record& record)
    {
        if constexpr (requires { record.id; })
            return record.id;
        else
            return record->id;
    }

    QList<Record> records_;
    QList<QByteArray> forms_;
};
