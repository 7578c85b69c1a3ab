#pragma once

#include "core/palette.h"
#include "ui/binding.h"

#include <QList>
#include <QWidget>

class PillButton;

// A row of capsule buttons over a fixed table of choices, at its natural size. The capsule whose
// tag equals the bound text exactly is selected (ink fill, paper label); the others are clear
// with a faint outline. A click writes the capsule's tag into the binding, even when it is
// already selected.
class Choice final : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString label;
        QString tag;
    };

    Choice(QList<Option> options, Binding<QString> selection, const Palette& pal, QWidget* parent = nullptr);

    // Shows the bound value again, after it changed elsewhere.
    void sync();

private:
    void style(PillButton& capsule, bool selected) const;

    QList<Option> options_;
    Binding<QString> selection_;
    Palette pal_;
    QList<PillButton*> capsules_;
};
