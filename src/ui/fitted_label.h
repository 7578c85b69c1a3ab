#pragma once

#include "ui/text_style.h"

#include <QLabel>

// A one-line label that cuts its text with "…" to the width its layout gives it, where a plain
// label would clip the last letters. It asks for no width of its own beyond one character, so
// a long text never widens the card it sits in.
class FittedLabel final : public QLabel {
public:
    FittedLabel(QString text, const TextStyle& style, QColor color, QWidget* parent = nullptr);

    [[nodiscard]] const QString& fullText() const { return full_; }
    // As wide as the whole text, so the label keeps its width while it is cut.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();

    QString full_;
    TextStyle style_;
};
