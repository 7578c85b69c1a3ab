#pragma once

#include "core/palette.h"
#include "ui/binding.h"

#include <QWidget>

#include <optional>

class QCheckBox;

// A check box with its label, bound to a flag, and an optional explanation under it in the
// quiet colour, indented to line up with the label's text.
class CheckRow final : public QWidget {
    Q_OBJECT
public:
    CheckRow(const QString& label, const std::optional<QString>& explanation, Binding<bool> isOn, const Palette& pal,
             QWidget* parent = nullptr);

    // Shows the bound value again, after it changed elsewhere.
    void sync();
    [[nodiscard]] QCheckBox* box() const { return box_; }

private:
    Binding<bool> isOn_;
    QCheckBox* box_;
};
