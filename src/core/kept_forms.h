#pragma once

#include "base/packing.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <type_traits>
#include <vector>

// The encoded forms of a list of records written again and again, most of them unchanged since
// the write before: each record keeps its form while it stays equal under its `id`, since
// encoding thousands of records anew costs more than the rest of a pass. The forms are kept
// joined and deflated: they are as large as the file written, and wanted only at its next write.
template <typename Record>
class KeptForms final {
public:
    // One form per record, in order: the one kept for an equal record with the same id, else
    // `encode(record)`. What is kept from now on is these records and forms.
    template <typename Encode>
    QList<QByteArray> of(const QList<Record>& records, Encode encode)
    {
        QHash<std::remove_cvref_t<decltype(idOf(records_.first()))>, qsizetype> before;
        const QByteArray kept = Packing::inflated(packed_);
        // Forms that cannot be had back are made again.
        if (kept.size() == (ends_.empty() ? 0 : ends_.back())) {
            before.reserve(records_.size());
            for (qsizetype i = 0; i < records_.size(); ++i)
                before.insert(idOf(records_[i]), i);
        }
        QList<QByteArray> forms;
        forms.reserve(records.size());
        QByteArray joined;
        joined.reserve(kept.size()); // most forms are the ones kept
        std::vector<qsizetype> ends;
        ends.reserve(size_t(records.size()));
        for (const Record& record : records) {
            const qsizetype at = before.value(idOf(record), -1);
            forms.append(at >= 0 && records_[at] == record ? formAt(kept, at) : encode(record));
            joined += forms.back();
            ends.push_back(joined.size());
        }
        records_ = records;
        ends_ = std::move(ends);
        packed_ = Packing::deflated(joined);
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

    QByteArray formAt(const QByteArray& kept, qsizetype at) const
    {
        const qsizetype begin = at > 0 ? ends_[size_t(at - 1)] : 0;
        return kept.sliced(begin, ends_[size_t(at)] - begin);
    }

    QList<Record> records_;
    std::vector<qsizetype> ends_; // where each record's form ends in the forms joined
    QByteArray packed_;
};
