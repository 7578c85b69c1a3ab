#pragma once

#include "core/palette.h"

#include <QWidget>

// The "Keys" settings page: a fixed card of the global keys and the week window's keys, each a
// label with its key text at the row's end over a hairline. It reads and writes nothing.
class KeysPage final : public QWidget {
    Q_OBJECT
public:
    struct Key {
        QString label;
        QString keys;
    };
    static const QList<Key>& globalKeys();
    static const QList<Key>& weekKeys();
    // One key's row, 28 points tall: the label, the keys at the end, a hairline at the bottom.
    static QWidget* row(const Key& key, const Palette& pal);

    explicit KeysPage(const Palette& pal, QWidget* parent = nullptr);
};
